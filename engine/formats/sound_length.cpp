// MP3 and WAV length readers. Both only walk headers, so a whole pack's lengths are read in
// a few milliseconds.
#include "engine/formats/sound_length.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

uint32_t be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

struct MpegFrame {
  int version;       // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
  int layer;         // 1, 2 or 3
  bool mono;
  bool crc;
  unsigned sampleRate;
  unsigned samples;  // per frame
  size_t bytes;      // whole frame, header included
};

// kBitrates[MPEG-1 ? 0 : 1][layer - 1][index] in kbit/s; index 0 (free format) is not supported.
constexpr unsigned kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
constexpr unsigned kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000},
                                         {11025, 12000, 8000}};

bool parseFrameHeader(const unsigned char* p, MpegFrame& f) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  unsigned versionBits = (p[1] >> 3) & 3, layerBits = (p[1] >> 1) & 3;
  unsigned bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3;
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3 || (p[3] & 3) == 2)
    return false;
  f.version = versionBits == 3 ? 0 : versionBits == 2 ? 1 : 2;
  f.layer = 4 - int(layerBits);
  f.crc = (p[1] & 1) == 0;
  f.mono = (p[3] >> 6) == 3;
  f.sampleRate = kSampleRates[f.version][rateIndex];
  unsigned kbps = kBitrates[f.version == 0 ? 0 : 1][f.layer - 1][bitrateIndex];
  bool padding = (p[2] >> 1) & 1;
  if (f.layer == 1) {
    f.samples = 384;
    f.bytes = (12u * kbps * 1000 / f.sampleRate + padding) * 4;
  } else {
    f.samples = (f.layer == 3 && f.version != 0) ? 576 : 1152;
    f.bytes = f.samples / 8 * kbps * 1000 / f.sampleRate + padding;
  }
  return f.bytes > 4;
}

// The fewest bytes a frame of this stream can take (its lowest bit rate, no padding).
size_t smallestFrame(const MpegFrame& f) {
  const unsigned kbps = kBitrates[f.version == 0 ? 0 : 1][f.layer - 1][1];
  if (f.layer == 1) return size_t(12u * kbps * 1000 / f.sampleRate) * 4;
  return size_t(f.samples / 8 * kbps * 1000 / f.sampleRate);
}

bool sameStream(const MpegFrame& a, const MpegFrame& b) {
  return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// The frame count of a Xing/Info or VBRI header inside the first frame, if it has one.
// `isTag` says whether the frame is such a header (it then carries no audio).
std::optional<uint32_t> vbrFrameCount(const unsigned char* frame, size_t avail,
                                      const MpegFrame& f, bool& isTag) {
  isTag = false;
  size_t side = f.version == 0 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
  size_t x = 4 + (f.crc ? 2 : 0) + side;
  if (x + 8 <= avail && (std::memcmp(frame + x, "Xing", 4) == 0 ||
                         std::memcmp(frame + x, "Info", 4) == 0)) {
    isTag = true;
    uint32_t flags = be32(frame + x + 4);
    if ((flags & 1) && x + 12 <= avail) return be32(frame + x + 8);
    return std::nullopt;
  }
  // The VBRI header sits 32 bytes after the frame header, whatever the channel mode.
  if (36 + 18 <= avail && std::memcmp(frame + 36, "VBRI", 4) == 0) {
    isTag = true;
    return be32(frame + 36 + 14);
  }
  return std::nullopt;
}

// The next offset at or after `pos` where a frame of the stream starts; a candidate counts
// only when another frame follows it (or it ends the data), which rules out stray 0xFF bytes.
size_t findFrame(const unsigned char* p, size_t n, size_t pos, const MpegFrame* like,
                 MpegFrame& out) {
  for (; pos + 4 <= n; ++pos) {
    if (p[pos] != 0xFF || !parseFrameHeader(p + pos, out)) continue;
    if (like && !sameStream(*like, out)) continue;
    size_t next = pos + out.bytes;
    MpegFrame following;
    if (next == n || next + 4 > n ||
        (parseFrameHeader(p + next, following) && sameStream(out, following)))
      return pos;
  }
  return n;
}

size_t id3v2Length(const unsigned char* p, size_t n) {
  if (n < 10 || std::memcmp(p, "ID3", 3) != 0) return 0;
  // The size is "syncsafe": seven bits per byte, the top bit always clear.
  if ((p[6] | p[7] | p[8] | p[9]) & 0x80) return 0;
  size_t size = size_t(p[6]) << 21 | size_t(p[7]) << 14 | size_t(p[8]) << 7 | p[9];
  bool footer = p[5] & 0x10;
  return 10 + size + (footer ? 10 : 0);
}

}  // namespace

std::optional<double> mp3Duration(std::string_view bytes, uint64_t fileSize) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  const uint64_t total = fileSize > n ? fileSize : n;
  size_t pos = 0;
  // Some taggers write more than one ID3v2 tag in a row.
  while (pos < n) {
    size_t tag = id3v2Length(p + pos, n - pos);
    if (tag == 0) break;
    pos += tag;
  }
  if (pos >= n) return std::nullopt;

  MpegFrame first;
  pos = findFrame(p, n, pos, nullptr, first);
  if (pos >= n) return std::nullopt;

  bool isTag = false;
  // A count of zero is a damaged tag; the frames themselves still tell.
  if (auto frames = vbrFrameCount(p + pos, n - pos, first, isTag); frames && *frames > 0) {
    // No more frames than the rest of the file has room for, whatever the header says.
    const uint64_t room = (total - pos) / std::max<size_t>(smallestFrame(first), 1);
    return double(std::min<uint64_t>(*frames, room)) * first.samples / first.sampleRate;
  }
  const size_t audioStart = pos;

  uint64_t samples = 0;
  if (!isTag) samples += first.samples;
  pos += first.bytes;
  MpegFrame f;
  while (pos + 4 <= n) {
    if (!parseFrameHeader(p + pos, f) || !sameStream(first, f)) {
      // Damage or a trailing tag: carry on at the next real frame, if any.
      pos = findFrame(p, n, pos + 1, &first, f);
      if (pos >= n) break;
    }
    // A last frame cut short still plays the part that is there.
    if (pos + f.bytes > n) {
      samples += uint64_t(f.samples) * (n - pos) / f.bytes;
      pos = n;
      break;
    }
    samples += f.samples;
    pos += f.bytes;
  }
  // Only the start of a longer file was read: the rest plays at the rate of what was read.
  if (total > n && pos > audioStart)
    return double(samples) / first.sampleRate * double(total - audioStart) / double(pos - audioStart);
  return double(samples) / first.sampleRate;
}

std::optional<double> wavDuration(std::string_view bytes, uint64_t fileSize) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  const uint64_t total = fileSize > n ? fileSize : n;
  if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return std::nullopt;
  bool haveFormat = false, haveFact = false;
  unsigned formatTag = 0, sampleRate = 0, byteRate = 0;
  uint32_t factSamples = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const unsigned char* chunk = p + pos;
    uint32_t size = le32(chunk + 4);
    size_t body = pos + 8;
    size_t avail = n - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return std::nullopt;
      formatTag = le16(chunk + 8);
      unsigned channels = le16(chunk + 10);
      sampleRate = le32(chunk + 12);
      byteRate = le32(chunk + 16);
      unsigned blockAlign = le16(chunk + 20);
      if (byteRate == 0) byteRate = sampleRate * blockAlign;
      if (sampleRate == 0 || channels == 0 || byteRate == 0) return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4 && avail >= 4) {
      factSamples = le32(chunk + 8);
      haveFact = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      // PCM (1), IEEE float (3) and the extensible header (0xFFFE) are plain samples; for
      // anything compressed the fact chunk, when there is one, has the exact count.
      bool plain = formatTag == 1 || formatTag == 3 || formatTag == 0xFFFE;
      // Streaming writers leave the size at its largest value; a cut file has less than it
      // says. Either way what is there is what plays.
      const uint64_t there = total - body;
      const uint64_t data = size > there ? there : size;
      // No codec packs more than eight samples into a byte: a larger count is not believed.
      if (!plain && haveFact) return double(std::min<uint64_t>(factSamples, data * 8)) / sampleRate;
      return double(data) / byteRate;
    }
    // Chunks are padded to an even length.
    size_t next = body + size_t(size) + (size & 1);
    if (next <= pos) break;
    pos = next;
  }
  return std::nullopt;
}

std::optional<double> soundDuration(std::string_view bytes, uint64_t fileSize) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return wavDuration(bytes, fileSize);
  // Other containers can hold bytes that look like an MPEG frame header; they have no length
  // this reader can tell.
  if (bytes.size() >= 4 &&
      (std::memcmp(bytes.data(), "OggS", 4) == 0 || std::memcmp(bytes.data(), "fLaC", 4) == 0))
    return std::nullopt;
  return mp3Duration(bytes, fileSize);
}

}  // namespace engine
