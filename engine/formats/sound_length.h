// How long a sound plays, read from its file without decoding: MPEG audio frame headers for
// MP3, the format and data chunks for WAV. The headless audio ends one-shot sounds after this
// long, and a real mixer can use it to report lengths before decoding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Seconds of audio in an MP3 stream: a leading ID3v2 tag is skipped; a Xing, Info or VBRI
// header gives the frame count directly, otherwise the frames are walked and counted.
// Nullopt when no MPEG audio frame is found.
//
// The bytes may be only the start of a file of `fileSize` bytes (0: the bytes are the whole
// file): a length is then never more than the rest of the file could hold, so a header that
// claims days of audio in a few bytes is not believed, and frames past the bytes given are
// reckoned from those read.
std::optional<double> mp3Duration(std::string_view bytes, uint64_t fileSize = 0);
// Seconds of audio in a RIFF WAVE file (data bytes over the byte rate, or the fact chunk's
// sample count for compressed formats); a data chunk cut short counts what is there.
std::optional<double> wavDuration(std::string_view bytes, uint64_t fileSize = 0);
// WAV when the bytes start with "RIFF", nullopt for Ogg and FLAC, MP3 otherwise.
std::optional<double> soundDuration(std::string_view bytes, uint64_t fileSize = 0);
// How much of a sound file the length readers need: every header and tag the pack's files have,
// and enough frames to reckon the rest of a file without a frame-count header.
constexpr size_t kSoundHeadBytes = 256 * 1024;

}  // namespace engine
