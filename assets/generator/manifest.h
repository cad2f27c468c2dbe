// Reads the pack manifest (assets/manifest/*.json) and expands it into one entry per generated
// asset: ranges ("Level_Frame_%d.png" for 1..6), per-index overrides and the shadow-matching
// vehicles become plain entries, so the drawing code never sees a format.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

using Json = nlohmann::ordered_json;

enum class EntryType { Image, Skeleton, Particle, ParticleTexture, Sound, Font };

const char* typeName(EntryType type);

struct Entry {
  std::string name;    // pack file name ("Bath_View_Bg.png", "Baby" for a skeleton pair)
  EntryType type;
  Json props;           // the entry with every %d substituted and its overrides applied
  std::string source;  // manifest file it came from, for messages
};

struct Manifest {
  std::vector<Entry> entries;
  // Every printf-style name the manifest defines, with its inclusive index range.
  std::map<std::string, std::pair<int, int>> formats;
  // String literals that look like asset names but are not files, with the reason.
  std::map<std::string, std::string> notAssets;
};

// Loads every *.json of `dir` in name order. Throws std::runtime_error naming the file and the
// entry on the first problem (unknown kind, missing size, a name defined twice differently).
Manifest loadManifest(const std::string& dir);

// The files one entry produces in the pack ("Baby" gives Baby.json, Baby.atlas, Baby.png).
std::vector<std::string> outputFiles(const Entry& entry);

// The particle texture a particle kind uses ("particle_confetti.png").
std::string particleTextureName(const std::string& kind);

}  // namespace assetgen
