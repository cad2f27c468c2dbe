// Manifest loading and expansion; see manifest.h.
#include "manifest.h"

#include "colour.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace fs = std::filesystem;

const char* typeName(EntryType type) {
  switch (type) {
    case EntryType::Image: return "image";
    case EntryType::Skeleton: return "skeleton";
    case EntryType::Particle: return "particle";
    case EntryType::ParticleTexture: return "particle_texture";
    case EntryType::Sound: return "sound";
    case EntryType::Font: return "font";
  }
  return "?";
}

namespace {

// The kinds the drawing code knows; a typo in the manifest fails the build instead of drawing
// a default shape nobody asked for.
const std::set<std::string> kImageKinds = {
    "background", "overlay", "foreground", "button", "tile", "picture", "panel", "title",
    "prop", "item", "tool", "thumb", "food", "icon", "board", "thought", "sticker", "net",
    "frame_art", "character", "ball", "balloon", "burst", "number", "frame", "bar", "bar_frame",
    "shadow", "zone", "arrow", "hand", "tick", "line", "water", "splash", "drops", "bubbles",
    "foam", "mess", "cloud", "drop", "pattern", "garland", "part", "body", "part_shadow"};
const std::set<std::string> kParticleKinds = {
    "confetti", "sparkles", "stars", "bubbles", "foam", "water", "spray", "milk",
    "flakes", "notes", "dust", "zzz", "ring", "glow", "hearts", "burst"};
const std::set<std::string> kSoundKinds = {
    "voice", "music", "tune", "click", "pop", "drop", "splash", "whoosh", "chime", "sparkle",
    "rise", "fall", "thud", "rub", "pour", "spray", "rattle", "shake", "clap", "horn",
    "engine", "clank", "glass", "crash", "rip", "snip", "boing", "blip_up", "blip_down"};

[[noreturn]] void fail(const std::string& file, const std::string& entry, const std::string& what) {
  throw std::runtime_error(file + ": entry \"" + entry + "\": " + what);
}

std::string substitute(std::string text, int index) {
  const std::string needle = "%d";
  const std::string value = std::to_string(index);
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + value.size()))
    text.replace(at, needle.size(), value);
  return text;
}

// Replaces %d in every string of the entry (names, labels, spoken texts, nested shapes).
void substituteAll(Json& value, int index) {
  if (value.is_string()) {
    value = substitute(value.get<std::string>(), index);
  } else if (value.is_array() || value.is_object()) {
    for (auto& child : value) substituteAll(child, index);
  }
}

struct Builder {
  Manifest manifest;
  std::map<std::string, size_t> byName;  // pack name -> entry index

  void add(Entry entry) {
    auto found = byName.find(entry.name);
    if (found != byName.end()) {
      const Entry& first = manifest.entries[found->second];
      // Shared pictures (the two pink wheels use one panel image) may be listed more than once,
      // but only with the same look: two different drawings under one name would be a silent loss.
      Json a = first.props, b = entry.props;
      a.erase("why"); b.erase("why");
      if (a != b || first.type != entry.type)
        fail(entry.source, entry.name, "defined differently in " + first.source);
      return;
    }
    byName[entry.name] = manifest.entries.size();
    manifest.entries.push_back(std::move(entry));
  }

  // One manifest item, expanded over its "range" when it has one.
  void addItem(const Json& item, EntryType type, const std::string& file) {
    if (!item.contains("name") || !item["name"].is_string()) fail(file, "?", "has no name");
    const std::string name = item["name"];
    if (!item.contains("range")) {
      if (name.find("%d") != std::string::npos) fail(file, name, "uses %d without a \"range\"");
      add(makeEntry(item, type, file));
      return;
    }
    const Json& range = item["range"];
    if (!range.is_array() || range.size() != 2 || range[0].get<int>() > range[1].get<int>())
      fail(file, name, "\"range\" must be [first, last]");
    if (name.find("%d") == std::string::npos) fail(file, name, "has a range but no %d");
    const int first = range[0], last = range[1];
    if (item.contains("each") && item["each"].size() != size_t(last - first + 1))
      fail(file, name, "\"each\" must have one object per index of the range");
    manifest.formats[name] = {first, last};
    for (int index = first; index <= last; ++index) {
      Json props = item;
      props.erase("range");
      props.erase("each");
      if (item.contains("each")) props.merge_patch(item["each"][index - first]);
      substituteAll(props, index);
      props["index"] = index;
      add(makeEntry(props, type, file));
    }
  }

  Entry makeEntry(const Json& props, EntryType type, const std::string& file) {
    Entry entry{props["name"], type, props, file};
    validate(entry);
    return entry;
  }

  static void requireSize(const Entry& e, const char* key) {
    const Json& s = e.props.value(key, Json());
    if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number() ||
        s[0].get<double>() <= 0 || s[1].get<double>() <= 0)
      fail(e.source, e.name, std::string("needs \"") + key + "\": [width, height] above 0");
  }

  static void validate(const Entry& e) {
    const Json& s = e.props;
    switch (e.type) {
      case EntryType::Image:
        requireSize(e, "size");
        if (!kImageKinds.count(s.value("kind", "")))
          fail(e.source, e.name, "unknown image kind \"" + s.value("kind", "") + "\"");
        if (e.name.size() < 5 || e.name.substr(e.name.size() - 4) != ".png")
          fail(e.source, e.name, "an image name must end in .png");
        break;
      case EntryType::Skeleton:
        requireSize(e, "size");
        if (!s.contains("animations") || !s["animations"].is_array() || s["animations"].empty())
          fail(e.source, e.name, "a skeleton needs its \"animations\"");
        if (!s.contains("skins") || !s["skins"].is_array() || s["skins"].empty())
          fail(e.source, e.name, "a skeleton needs its \"skins\"");
        break;
      case EntryType::Particle:
        if (!kParticleKinds.count(s.value("kind", "")))
          fail(e.source, e.name, "unknown particle kind \"" + s.value("kind", "") + "\"");
        break;
      case EntryType::Sound:
        if (!kSoundKinds.count(s.value("kind", "")))
          fail(e.source, e.name, "unknown sound kind \"" + s.value("kind", "") + "\"");
        if (!s.contains("length") || s["length"].get<double>() <= 0)
          fail(e.source, e.name, "a sound needs its \"length\" in seconds");
        if (s["kind"] == "voice" && !s.contains("text")) fail(e.source, e.name, "a voice needs its \"text\"");
        break;
      case EntryType::Font:
        if (!s.contains("source") || !s.contains("licence") || !s.contains("licence_name"))
          fail(e.source, e.name, "a font needs \"source\", \"licence\" and \"licence_name\"");
        break;
      case EntryType::ParticleTexture: break;
    }
  }

  // A vehicle of the shadow-matching game: its skeleton, body image and three images per part.
  void addVehicle(const Json& v, const std::string& file) {
    const std::string colour = v["colour"];
    const Json canvas = v["canvas"];
    const std::string why = v.value("why", "");
    Json bodyShapes = Json::array();
    Json wholeShapes = Json::array();
    Json bodyParts = Json::array();  // where each part sits on the body, for the body's drawing
    // The body stands for the vehicle without its parts: a chassis and a cab.
    const double cw = canvas[0], ch = canvas[1];
    Json chassis = {{"shape", "rounded"}, {"at", {0, -10}}, {"size", {cw * 0.82, ch * 0.42}},
                    {"colour", colour}, {"label", ""}};
    Json cab = {{"shape", "rounded"}, {"at", {cw * 0.05, ch * 0.22}}, {"size", {cw * 0.42, ch * 0.26}},
                {"colour", colour}, {"label", ""}};
    bodyShapes.push_back(chassis);
    bodyShapes.push_back(cab);
    wholeShapes = bodyShapes;
    Json compose = Json::array();
    for (const Json& part : v["parts"]) {
      // Wheels are dark whatever the paint; the other parts are a lighter shade of the body so
      // that a placed part stands out on it.
      const std::string partColour = part["shape"] == "wheel" ? "#343a40" : lighten(colour, 0.45);
      Json shape = {{"shape", part["shape"]}, {"at", part["offset"]}, {"size", part["size"]},
                    {"colour", part.value("colour", partColour)}, {"label", part["label"]}};
      // Parts that share one image (the truck's wheels) stand at their own places on the whole
      // vehicle: the image's offset plus the part's shift.
      Json whole = shape;
      if (part.contains("home_shift"))
        whole["at"] = {part["offset"][0].get<double>() + part["home_shift"][0].get<double>(),
                       part["offset"][1].get<double>() + part["home_shift"][1].get<double>()};
      wholeShapes.push_back(whole);
      // What the part is, for its drawing: the part image draws it at its place on the body's
      // canvas, the panel image alone, the shadow as its outline.
      std::string partName = part["label"];
      std::transform(partName.begin(), partName.end(), partName.begin(), [](unsigned char ch) { return std::tolower(ch); });
      const Json partLook = {{"vehicle", v["name"]}, {"part", partName}};
      Json placedLook = partLook;
      placedLook["at"] = part["offset"];
      placedLook["box"] = part["size"];
      placedLook["shadow"] = part["shadow"];
      bodyParts.push_back({{"part", partName}, {"at", whole["at"]}, {"size", part["size"]}});
      const Json partImage = {{"name", part["image"]}, {"size", canvas}, {"kind", "part"}, {"colour", colour},
                              {"label", ""}, {"shapes", Json::array({shape})}, {"look", placedLook}, {"why", why}};
      add(makeEntry(partImage, EntryType::Image, file));
      // The skeleton draws the whole vehicle from these same pictures (wheels on their own bones).
      compose.push_back({{"props", partImage}, {"wheel", part["shape"] == "wheel"}, {"offset", part["offset"]},
                         {"size", part["size"]}, {"shift", part.value("home_shift", Json::array({0, 0}))}});
      const double pw = part["size"][0].get<double>() * 0.8, ph = part["size"][1].get<double>() * 0.8;
      Json panelShape = shape;
      panelShape["at"] = {0, 0};
      panelShape["size"] = {pw, ph};
      add(makeEntry({{"name", part["panel"]}, {"size", {std::max(1.0, std::round(pw)), std::max(1.0, std::round(ph))}},
                     {"kind", "part"}, {"colour", colour}, {"label", ""},
                     {"shapes", Json::array({panelShape})}, {"look", partLook}, {"why", why}},
                    EntryType::Image, file));
      add(makeEntry({{"name", part["shadow"]}, {"size", part["size"]}, {"kind", "part_shadow"},
                     {"shape", part["shape"] == "wheel" ? "circle" : (part["shape"] == "ellipse" ? "ellipse" : "rounded")},
                     {"colour", "#000000"}, {"label", ""}, {"look", partLook}, {"why", why}},
                    EntryType::Image, file));
    }
    Json bodyLook = v.value("look", Json::object());
    bodyLook["vehicle"] = v["name"];
    bodyLook["parts"] = bodyParts;
    const Json bodyImage = {{"name", v["body"]}, {"size", canvas}, {"kind", "body"}, {"colour", colour},
                            {"label", v["name"]}, {"shapes", bodyShapes}, {"look", bodyLook}, {"why", why}};
    add(makeEntry(bodyImage, EntryType::Image, file));
    compose.insert(compose.begin(), Json{{"props", bodyImage}});
    add(makeEntry({{"name", v["skeleton"]}, {"size", canvas}, {"centre", v["skeleton_centre"]},
                   {"colour", colour}, {"shape", "none"}, {"label", v["name"]},
                   {"skins", Json::array({"default"})}, {"animations", Json::array({v["animation"]})}, {"draw", wholeShapes},
                   {"compose", compose}, {"look", {{"rig", "vehicle"}, {"time_scale", 0.4}}},
                   {"why", "The whole vehicle; its region is centred on the body's position relative to the skeleton's (the body image's centre)."}},
                  EntryType::Skeleton, file));
  }

  void addFile(const fs::path& path) {
    std::ifstream in(path);
    const std::string file = path.filename().string();
    Json doc;
    try {
      doc = Json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const std::exception& e) {
      throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    static const std::set<std::string> kSections = {"about", "images", "skeletons", "particles",
                                                    "sounds", "fonts", "not_assets", "vehicles"};
    for (auto& [key, value] : doc.items())
      if (!kSections.count(key)) throw std::runtime_error(file + ": unknown section \"" + key + "\"");
    for (const Json& item : doc.value("images", Json::array())) addItem(item, EntryType::Image, file);
    for (const Json& item : doc.value("skeletons", Json::array())) addItem(item, EntryType::Skeleton, file);
    for (const Json& item : doc.value("particles", Json::array())) addItem(item, EntryType::Particle, file);
    for (const Json& item : doc.value("sounds", Json::array())) addItem(item, EntryType::Sound, file);
    for (const Json& item : doc.value("fonts", Json::array())) addItem(item, EntryType::Font, file);
    if (doc.contains("vehicles"))
      for (const Json& v : doc["vehicles"]["list"]) addVehicle(v, file);
    for (const Json& item : doc.value("not_assets", Json::array()))
      manifest.notAssets[item["literal"]] = item.value("why", "");
  }

  // One texture per particle kind in use, shared by every plist of that kind.
  void addParticleTextures() {
    std::set<std::string> kinds;
    for (const Entry& e : manifest.entries)
      if (e.type == EntryType::Particle) kinds.insert(e.props["kind"]);
    for (const std::string& kind : kinds)
      add(Entry{particleTextureName(kind), EntryType::ParticleTexture, Json{{"kind", kind}}, "particles"});
  }

  // Every file of the pack must have one owner: an atlas page named like an image would
  // overwrite it.
  void checkFileNames() {
    std::map<std::string, std::string> owner;
    for (const Entry& e : manifest.entries)
      for (const std::string& file : outputFiles(e)) {
        auto [it, fresh] = owner.emplace(file, e.name);
        if (!fresh) throw std::runtime_error("pack file \"" + file + "\" is made by both \"" +
                                             it->second + "\" and \"" + e.name + "\"");
      }
  }
};

}  // namespace

std::string particleTextureName(const std::string& kind) { return "particle_" + kind + ".png"; }

std::vector<std::string> outputFiles(const Entry& entry) {
  switch (entry.type) {
    case EntryType::Skeleton: return {entry.name + ".json", entry.name + ".atlas", entry.name + ".png"};
    case EntryType::Font: return {entry.name, entry.props["licence_name"].get<std::string>()};
    default: return {entry.name};
  }
}

Manifest loadManifest(const std::string& dir) {
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(dir))
    if (item.path().extension() == ".json") files.push_back(item.path());
  if (files.empty()) throw std::runtime_error(dir + ": no manifest files (*.json)");
  std::sort(files.begin(), files.end());
  Builder builder;
  for (const fs::path& path : files) builder.addFile(path);
  builder.addParticleTextures();
  builder.checkFileNames();
  return std::move(builder.manifest);
}

}  // namespace assetgen
