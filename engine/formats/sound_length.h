// How long a sound plays, read from its file without decoding: MPEG audio frame headers for
// MP3, the format and data chunks for WAV. The headless audio ends one-shot sounds after this
// long, and a real mixer can use it to report lengths before decoding.
#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Seconds of audio in an MP3 stream: a leading ID3v2 tag is skipped; a Xing, Info or VBRI
// header gives the frame count directly, otherwise the frames are walked and counted.
// Nullopt when no MPEG audio frame is found.
std::optional<double> mp3Duration(std::string_view bytes);
// Seconds of audio in a RIFF WAVE file (data bytes over the byte rate, or the fact chunk's
// sample count for compressed formats); a data chunk cut short counts what is there.
std::optional<double> wavDuration(std::string_view bytes);
// WAV when the bytes start with "RIFF", nullopt for Ogg and FLAC, MP3 otherwise.
std::optional<double> soundDuration(std::string_view bytes);

}  // namespace engine
