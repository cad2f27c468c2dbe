// plumora_assetgen: builds the placeholder asset pack from the manifest.
//
//   plumora_assetgen --manifest DIR --out PACK [--jobs N] [--index-only] [--font TTF] [--artist-labels]
//
// --artist-labels prints each picture's file name on it (off by default: the child cannot read).
// Writes PACK/index.json (every file of the pack, the name formats and their ranges) and, unless
// --index-only, every image, skeleton, particle and font of the manifest. Sounds are made by
// sounds.py from the same index. A file is regenerated only when its manifest entry or this tool
// changed: PACK/.stamps/images.json keeps a hash per entry.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include "draw.h"
#include "manifest.h"
#include "art_play.h"
#include "svg.h"
#include "writers.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Options {
  std::string manifest, out;
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  unsigned jobs = 4;
  bool indexOnly = false;
  bool artistLabels = false;  // prints each picture's file name on it, for artists finding their way
};

// The file name written small along the bottom of a picture, on a pale band so it reads on any art.
std::string withNameLabel(const std::string& svg, const std::string& name, float w, float h) {
  const float size = std::clamp(std::min(w / float(name.size() + 2) * 1.7f, h * 0.12f), 6.f, 18.f);
  Svg label(w, h);
  label.rect(0, h - size * 1.4f, w, size * 1.4f, 0, "#ffffff", "", 0, "opacity=\"0.7\"");
  label.text(w / 2, h - size * 0.7f, size, name, "#333333");
  const std::string body = label.str();
  const size_t start = body.find("</defs>\n") + 8, end = body.rfind("</svg>");
  std::string out = svg;
  out.insert(out.rfind("</svg>"), body.substr(start, end - start));
  return out;
}

uint64_t fnv(const std::string& text, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The SVG kept beside an image: "rooms/Bath.png" -> "rooms/Bath.svg".
std::string svgSidecar(const std::string& png) {
  return fs::path(png).replace_extension(".svg").string();
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes only when the content differs, so that an unchanged index keeps its time stamp and the
// build does not run the sound step again for nothing.
void writeIfChanged(const fs::path& path, const std::string& text) {
  if (fs::exists(path) && readFile(path) == text) return;
  std::ofstream(path, std::ios::binary) << text;
}

// The application icon sizes a desktop looks for, plus the scalable drawing.
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

std::vector<std::string> desktopIconFiles() {
  std::vector<std::string> files;
  for (int n : kIconSizes)
    files.push_back("icons/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps/plumora.png");
  files.push_back("icons/hicolor/scalable/apps/plumora.svg");
  return files;
}

// Draws the application icon at every size. Each size is its own drawing (the small ones leave
// out the stars round the badge), not a scaled copy of the big one.
void writeDesktopIcons(const fs::path& out) {
  for (int n : kIconSizes) {
    const fs::path file = out / ("icons/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps/plumora.png");
    fs::create_directories(file.parent_path());
    if (!renderSvgCanvas(play::appIcon(float(n)), n, n, "plumora.png").writePng(file.string()))
      throw std::runtime_error("cannot write " + file.string());
  }
  const fs::path svg = out / "icons/hicolor/scalable/apps/plumora.svg";
  fs::create_directories(svg.parent_path());
  writeIfChanged(svg, play::appIcon(256));
}

Json buildIndex(const Manifest& m) {
  Json files = Json::array(), entries = Json::array();
  for (const Entry& e : m.entries) {
    const std::vector<std::string> outputs = outputFiles(e);
    for (size_t i = 0; i < outputs.size(); ++i) {
      // Atlas pages, particle textures and the font licence are named by other pack files, not
      // by the game's code.
      const bool internal = e.type == EntryType::ParticleTexture || (e.type == EntryType::Skeleton && i == 2) ||
                            (e.type == EntryType::Font && i == 1);
      files.push_back({{"name", outputs[i]}, {"type", typeName(e.type)}, {"entry", e.name}, {"internal", internal}});
    }
    entries.push_back({{"name", e.name}, {"type", typeName(e.type)}, {"source", e.source}, {"props", e.props}});
  }
  Json formats = Json::object();
  for (const auto& [format, range] : m.formats) formats[format] = {range.first, range.second};
  Json notAssets = Json::object();
  for (const auto& [literal, why] : m.notAssets) notAssets[literal] = why;
  // The desktop's application icon is written beside the assets for the installer: no screen
  // names it, so it is listed apart from the pack's files.
  Json icons = Json::array();
  for (const std::string& file : desktopIconFiles()) icons.push_back(file);
  return {{"files", files},       {"formats", formats}, {"not_assets", notAssets},
          {"entries", entries},   {"desktop_icons", icons}};
}

void generate(const Entry& e, const fs::path& out, const Fonts& fonts, bool artistLabels) {
  const std::string dir = out.string();
  switch (e.type) {
    case EntryType::Image: {
      fs::create_directories((out / e.name).parent_path());
      // A vector drawing keeps its SVG beside the PNG, so an artist can open and change it.
      if (std::optional<std::string> svg = imageSvg(e)) {
        const int w = e.props["size"][0], h = e.props["size"][1];
        if (artistLabels) svg = withNameLabel(*svg, e.name, float(w), float(h));
        std::ofstream(out / svgSidecar(e.name), std::ios::binary) << *svg;
        const Canvas picture = renderSvgCanvas(*svg, w, h, e.name);
        if (!picture.writePng((out / e.name).string())) throw std::runtime_error("cannot write " + e.name);
      } else if (!drawImage(e, fonts).writePng((out / e.name).string())) {
        throw std::runtime_error("cannot write " + e.name);
      }
      break;
    }
    case EntryType::ParticleTexture:
      std::ofstream(out / svgSidecar(e.name), std::ios::binary) << particleTextureSvg(e.props["kind"]);
      if (!drawParticleTexture(e.props["kind"], fonts).writePng((out / e.name).string()))
        throw std::runtime_error("cannot write " + e.name);
      break;
    case EntryType::Skeleton: writeSkeleton(e, dir, fonts); break;
    case EntryType::Particle: writeParticle(e, dir); break;
    case EntryType::Font: {
      const fs::path font = out / e.name, licence = out / e.props["licence_name"].get<std::string>();
      fs::create_directories(font.parent_path());
      fs::copy_file(e.props["source"].get<std::string>(), font, fs::copy_options::overwrite_existing);
      fs::copy_file(e.props["licence"].get<std::string>(), licence, fs::copy_options::overwrite_existing);
      break;
    }
    case EntryType::Sound: break;  // sounds.py
  }
}

int run(const Options& o) {
  const auto start = std::chrono::steady_clock::now();
  const Manifest manifest = loadManifest(o.manifest);
  const fs::path out = o.out;
  fs::create_directories(out / ".stamps");
  writeIfChanged(out / "index.json", buildIndex(manifest).dump(1) + "\n");
  if (o.indexOnly) return 0;

  // Any change to this tool's code changes its executable, and so every hash below.
  const uint64_t fingerprint = fnv(readFile("/proc/self/exe"), o.artistLabels ? 7 : 1469598103934665603ull);
  const fs::path stampPath = out / ".stamps" / "images.json";
  Json oldStamps = Json::object();
  if (fs::exists(stampPath)) {
    try {
      oldStamps = Json::parse(readFile(stampPath));
    } catch (...) {
      oldStamps = Json::object();  // a damaged stamp file only costs a full rebuild
    }
  }

  std::vector<const Entry*> todo;
  Json newStamps = Json::object();
  for (const Entry& e : manifest.entries) {
    if (e.type == EntryType::Sound) continue;
    // The reasons written next to an entry do not change its file.
    Json look = e.props;
    look.erase("why");
    const std::string hash = hex(fnv(look.dump(), fingerprint));
    std::vector<std::string> files = outputFiles(e);
    if (e.type == EntryType::Image || e.type == EntryType::ParticleTexture)
      files.push_back(svgSidecar(e.name));  // removed with its entry
    if (e.type == EntryType::Skeleton) files.push_back(e.name + "_page.svg");
    newStamps[e.name] = {{"hash", hash}, {"files", files}};
    bool present = true;
    for (const std::string& file : outputFiles(e)) present = present && fs::exists(out / file);
    const bool same = oldStamps.contains(e.name) && oldStamps[e.name].is_object() &&
                      oldStamps[e.name].value("hash", "") == hash;
    if (!present || !same) todo.push_back(&e);
  }
  // Files of entries that left the manifest go too, so the pack holds exactly what is listed.
  for (auto& [name, stamp] : oldStamps.items())
    if (!newStamps.contains(name) && stamp.is_object())
      for (const Json& file : stamp.value("files", Json::array())) fs::remove(out / file.get<std::string>());

  const Font labelFont(o.font);
  const Fonts fonts{labelFont};
  std::atomic<size_t> next{0};
  std::mutex failMutex;
  std::vector<std::string> failures;
  auto worker = [&] {
    for (size_t i; (i = next++) < todo.size();) {
      try {
        generate(*todo[i], out, fonts, o.artistLabels);
      } catch (const std::exception& ex) {
        std::lock_guard lock(failMutex);
        failures.push_back(todo[i]->name + ": " + ex.what());
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < std::max(1u, o.jobs); ++t) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();

  // The icons follow the tool's own fingerprint: drawn again only when the tool changed.
  const std::string iconHash = hex(fingerprint);
  const std::string iconKey = "(desktop icons)";
  bool iconsPresent = true;
  for (const std::string& file : desktopIconFiles()) iconsPresent = iconsPresent && fs::exists(out / file);
  if (!iconsPresent || !oldStamps.contains(iconKey) || !oldStamps[iconKey].is_object() ||
      oldStamps[iconKey].value("hash", "") != iconHash) {
    try {
      writeDesktopIcons(out);
    } catch (const std::exception& ex) {
      failures.push_back(iconKey + ": " + ex.what());
    }
  }
  newStamps[iconKey] = {{"hash", iconHash}, {"files", desktopIconFiles()}};

  for (const std::string& f : failures) {
    std::cerr << "plumora_assetgen: " << f << "\n";
    newStamps.erase(f.substr(0, f.find(':')));
  }
  std::ofstream(stampPath) << newStamps.dump(1) << "\n";
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "asset pack: " << todo.size() << " of " << newStamps.size() << " pictures and files made in "
            << seconds << " s (" << o.jobs << " jobs)\n";
  return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    try {
      if (arg == "--manifest") o.manifest = value();
      else if (arg == "--out") o.out = value();
      else if (arg == "--font") o.font = value();
      else if (arg == "--jobs") o.jobs = unsigned(std::stoul(value()));
      else if (arg == "--index-only") o.indexOnly = true;
      else if (arg == "--artist-labels") o.artistLabels = true;
      else throw std::runtime_error("unknown argument " + arg);
    } catch (const std::exception& e) {
      std::cerr << "plumora_assetgen: " << e.what() << "\n";
      return 2;
    }
  }
  if (o.manifest.empty() || o.out.empty()) {
    std::cerr << "usage: plumora_assetgen --manifest DIR --out PACK [--jobs N] [--index-only] [--font TTF] [--artist-labels]\n";
    return 2;
  }
  try {
    return run(o);
  } catch (const std::exception& e) {
    std::cerr << "plumora_assetgen: " << e.what() << "\n";
    return 1;
  }
}
