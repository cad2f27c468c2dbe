// Skeleton JSON reading. Files of format 3.x and 4.x differ in their key names ("angle" against
// "value"), in how curves are written (normalised handles against absolute ones, one curve for
// all channels against one per channel) and in rotation keys (3.x turns the short way between
// keys); all of it is settled here so that the node sees one model.
#include "engine/formats/skeleton_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::json;

// Larger magnitudes are damage, not art; they would only turn into infinities further on.
constexpr double kMaxMagnitude = 1e7;

float num(const json& o, const char* key, float def) {
  if (!o.is_object()) return def;
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return def;
  const double v = it->get<double>();
  return std::isfinite(v) && std::fabs(v) <= kMaxMagnitude ? static_cast<float>(v) : def;
}

std::string str(const json& o, const char* key, const std::string& def = {}) {
  if (!o.is_object()) return def;
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) return def;
  return it->get<std::string>();
}

const json* member(const json& o, const char* key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

// "RRGGBBAA" or "RRGGBB" (alpha 1).
bool parseColor(const std::string& s, Color4F& out, size_t digits) {
  if (s.size() != digits) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < digits / 2; ++i) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data() + 2 * i, s.data() + 2 * i + 2, v, 16);
    if (ec != std::errc() || end != s.data() + 2 * i + 2) return false;
    c[i] = v / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

Color4F colorOf(const json& o, const char* key) {
  Color4F c;
  const std::string s = str(o, key);
  if (!s.empty() && !parseColor(s, c, 8) && !parseColor(s, c, 6)) c = {};
  return c;
}

// Whole numbers of a JSON value, or false when it is anything else.
bool wholeNumber(const json& j, int lo, int hi, int& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  if (!std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool boolOf(const json& o, const char* key, bool def) {
  const json* m = member(o, key);
  return m && m->is_boolean() ? m->get<bool>() : def;
}

// "3.8.99" -> 3, 8. Anything that does not start with two numbers gives false.
bool parseVersion(const std::string& s, int& major, int& minor) {
  const char* p = s.data();
  const char* end = s.data() + s.size();
  auto [p1, e1] = std::from_chars(p, end, major);
  if (e1 != std::errc() || p1 == end || *p1 != '.') return false;
  auto [p2, e2] = std::from_chars(p1 + 1, end, minor);
  return e2 == std::errc() && p2 != p1 + 1;
}

// Counts the keys that only one generation of the format writes, so a file whose version says
// nothing useful is read the way its content was written.
void sniffVersion(const json& j, int depth, int& old3, int& new4) {
  if (depth > 12) return;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (k == "angle" || k == "deform" || k == "c2" || k == "rotateMix" || k == "translateMix" ||
          (k == "curve" && it->is_number()))
        ++old3;
      else if (k == "value" || k == "attachments" || k == "mixRotate" || k == "mixX" || k == "rgba")
        ++new4;
      sniffVersion(*it, depth + 1, old3, new4);
    }
  } else if (j.is_array()) {
    for (const json& e : j) sniffVersion(e, depth + 1, old3, new4);
  }
}

// The latest key time anywhere inside an animation: every timeline keys by "time", whatever it
// animates, so this covers kinds this reader does not play as well.
float lastKeyTime(const json& j, int depth) {
  if (depth > 12) return 0;
  float t = 0;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "time" && it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v) && std::fabs(v) <= kMaxMagnitude) t = std::max(t, static_cast<float>(v));
      } else {
        t = std::max(t, lastKeyTime(*it, depth + 1));
      }
    }
  } else if (j.is_array()) {
    for (const json& e : j) t = std::max(t, lastKeyTime(e, depth + 1));
  }
  return t;
}

BoneInherit inheritOf(const std::string& s) {
  if (s == "onlyTranslation") return BoneInherit::OnlyTranslation;
  if (s == "noRotationOrReflection") return BoneInherit::NoRotationOrReflection;
  if (s == "noScale") return BoneInherit::NoScale;
  if (s == "noScaleOrReflection") return BoneInherit::NoScaleOrReflection;
  return BoneInherit::Normal;
}

// Draw order key: slots named with an offset move that far from their setup place; the others
// keep their relative order in the places left.
bool drawOrderOf(const json& offsets, const SkeletonData& data, std::vector<int>& out) {
  const int n = static_cast<int>(data.slots.size());
  out.assign(n, -1);
  std::vector<int> unchanged;
  int original = 0;
  for (const json& o : offsets) {
    const int slot = data.findSlot(str(o, "slot"));
    int offset = 0;
    const json* off = member(o, "offset");
    if (slot < 0 || slot < original || !off || !wholeNumber(*off, -n, n, offset)) return false;
    while (original != slot) unchanged.push_back(original++);
    const int to = original + offset;
    if (to < 0 || to >= n || out[to] != -1) return false;
    out[to] = original++;
  }
  while (original < n) unchanged.push_back(original++);
  for (int i = n - 1; i >= 0; --i)
    if (out[i] == -1) {
      if (unchanged.empty()) return false;
      out[i] = unchanged.back();
      unchanged.pop_back();
    }
  return true;
}

class Reader {
 public:
  Reader(const json& root, float scale) : root_(root), scale_(scale) {}

  SkeletonReadResult run() {
    SkeletonReadResult result;
    if (!root_.is_object()) {
      result.error = "the top level is not a JSON object";
      return result;
    }
    readVersion(result);
    if (!readBones() || !readSlots()) {
      result.error = error_;
      return result;
    }
    readConstraints();
    readSkins();
    linkMeshes();
    readAnimations();
    result.skipped = skippedSummary();
    result.data = std::move(data_);
    return result;
  }

 private:
  struct Kind {
    std::string plural;
    unsigned count = 0;
    size_t firstSeen = 0;
  };

  // Counts one thing left out under its kind; `singular`/`plural` name the kind in the warning,
  // `what` names this instance, and the first instance is quoted so the artist can find it.
  void skip(const std::string& singular, const std::string& plural, const std::string& what = {}) {
    auto [it, added] = skipped_.try_emplace(singular);
    if (added) {
      it->second.plural = plural;
      it->second.firstSeen = skipped_.size();
    }
    ++it->second.count;
    if (firstSkipped_.empty() && !what.empty()) firstSkipped_ = what;
  }

  std::string skippedSummary() const {
    if (skipped_.empty()) return {};
    std::vector<std::pair<size_t, const std::pair<const std::string, Kind>*>> order;
    for (const auto& e : skipped_) order.push_back({e.second.firstSeen, &e});
    std::sort(order.begin(), order.end());
    std::string s;
    for (const auto& [seen, e] : order) {
      if (!s.empty()) s += ", ";
      s += std::to_string(e->second.count) + " " + (e->second.count == 1 ? e->first : e->second.plural);
    }
    if (!firstSkipped_.empty()) s += " (the first: " + firstSkipped_ + ")";
    return s;
  }

  void readVersion(SkeletonReadResult& result) {
    const std::string version = str(root_.value("skeleton", json::object()), "spine");
    data_.version = version;
    int major = 0, minor = 0;
    const bool parsed = parseVersion(version, major, minor);
    if (parsed && (major == 3 || major == 4)) {
      data_.versionMajor = major;
      data_.versionMinor = minor;
    } else {
      // An editor's development build ("99.99.99") or a file without a version: the keys tell
      // which generation wrote it.
      int old3 = 0, new4 = 0;
      sniffVersion(root_, 0, old3, new4);
      data_.versionMajor = old3 > new4 ? 3 : 4;
      data_.versionMinor = old3 > new4 ? 8 : 2;
      if (!version.empty())
        result.versionNote = "version '" + version + "' is not 3.x or 4.x; read as " +
                             std::to_string(data_.versionMajor) + ".x, as its keys suggest";
    }
    v4_ = data_.versionMajor >= 4;
  }

  int internName(const std::string& name) {
    auto [it, added] = nameIndex_.try_emplace(name, static_cast<int>(data_.attachmentNames.size()));
    if (added) data_.attachmentNames.push_back(name);
    return it->second;
  }

  bool readBones() {
    const json* bones = member(root_, "bones");
    if (!bones || !bones->is_array() || bones->empty()) {
      error_ = "no \"bones\" array";
      return false;
    }
    for (const json& b : *bones) {
      BoneData bone;
      bone.name = str(b, "name");
      if (bone.name.empty()) {
        error_ = "a bone has no name";
        return false;
      }
      const std::string parent = str(b, "parent");
      if (!parent.empty()) {
        bone.parent = data_.findBone(parent);
        // The format lists parents before their children; anything else is a damaged file.
        if (bone.parent < 0) {
          error_ = "bone '" + bone.name + "' names parent '" + parent + "', which is not listed before it";
          return false;
        }
      }
      bone.length = num(b, "length", 0) * scale_;
      bone.x = num(b, "x", 0) * scale_;
      bone.y = num(b, "y", 0) * scale_;
      bone.rotation = num(b, "rotation", 0);
      bone.scaleX = num(b, "scaleX", 1);
      bone.scaleY = num(b, "scaleY", 1);
      bone.shearX = num(b, "shearX", 0);
      bone.shearY = num(b, "shearY", 0);
      bone.inherit = inheritOf(str(b, "inherit", str(b, "transform", "normal")));
      bone.skinRequired = boolOf(b, "skin", false);
      data_.bones.push_back(std::move(bone));
    }
    return true;
  }

  bool readSlots() {
    const json* slots = member(root_, "slots");
    if (!slots) return true;  // a skeleton of bones alone draws nothing, but is valid
    if (!slots->is_array()) {
      error_ = "\"slots\" is not an array";
      return false;
    }
    for (const json& s : *slots) {
      SlotData slot;
      slot.name = str(s, "name");
      const std::string bone = str(s, "bone");
      slot.bone = data_.findBone(bone);
      if (slot.name.empty() || slot.bone < 0) {
        error_ = "slot '" + slot.name + "' names unknown bone '" + bone + "'";
        return false;
      }
      slot.color = colorOf(s, "color");
      // Two-colour tint: black as the dark colour tints exactly as one colour does, so only
      // another dark colour is lost.
      if (const std::string dark = str(s, "dark"); !dark.empty() && dark != "000000" && dark != "000000ff")
        skip("two-colour tint slot", "two-colour tint slots", "the dark colour of slot '" + slot.name + "'");
      const std::string blend = str(s, "blend", "normal");
      slot.blend = blend == "additive" ? SlotBlend::Additive
                 : blend == "multiply" ? SlotBlend::Multiply
                 : blend == "screen"   ? SlotBlend::Screen
                                       : SlotBlend::Normal;
      const std::string att = str(s, "attachment");
      slot.attachment = att.empty() ? -1 : internName(att);
      data_.slots.push_back(std::move(slot));
    }
    return true;
  }

  // Bone names of a constraint; false when any is unknown.
  bool boneList(const json& c, std::vector<int>& out) {
    const json* bones = member(c, "bones");
    if (!bones || !bones->is_array() || bones->empty()) return false;
    for (const json& b : *bones) {
      const int i = b.is_string() ? data_.findBone(b.get<std::string>()) : -1;
      if (i < 0) return false;
      out.push_back(i);
    }
    return true;
  }

  void readConstraints() {
    struct Ordered {
      int order;
      ConstraintRef ref;
    };
    std::vector<Ordered> ordered;
    if (const json* iks = member(root_, "ik"); iks && iks->is_array()) {
      for (const json& c : *iks) {
        IkConstraintData ik;
        ik.name = str(c, "name");
        ik.target = data_.findBone(str(c, "target"));
        // Two bones must be parent and child for the joint between them to mean anything.
        if (!boneList(c, ik.bones) || ik.bones.size() > 2 || ik.target < 0 ||
            (ik.bones.size() == 2 && data_.bones[ik.bones[1]].parent != ik.bones[0])) {
          skip("malformed IK constraint", "malformed IK constraints", "IK constraint '" + ik.name + "'");
          continue;
        }
        ik.order = static_cast<int>(num(c, "order", 0));
        ik.mix = num(c, "mix", 1);
        ik.softness = num(c, "softness", 0) * scale_;
        ik.bendPositive = boolOf(c, "bendPositive", true);
        ik.compress = boolOf(c, "compress", false);
        ik.stretch = boolOf(c, "stretch", false);
        ik.uniform = boolOf(c, "uniform", false);
        ik.skinRequired = boolOf(c, "skin", false);
        ordered.push_back({ik.order, {ConstraintRef::Ik, static_cast<int>(data_.ikConstraints.size())}});
        data_.ikConstraints.push_back(std::move(ik));
      }
    }
    if (const json* tcs = member(root_, "transform"); tcs && tcs->is_array()) {
      for (const json& c : *tcs) {
        TransformConstraintData tc;
        tc.name = str(c, "name");
        tc.target = data_.findBone(str(c, "target"));
        if (!boneList(c, tc.bones) || tc.target < 0) {
          skip("malformed transform constraint", "malformed transform constraints",
               "transform constraint '" + tc.name + "'");
          continue;
        }
        if (boolOf(c, "local", false)) {
          // Local constraints mix bone-local values; only world-space ones are played.
          skip("local transform constraint", "local transform constraints", "transform constraint '" + tc.name + "'");
          continue;
        }
        tc.order = static_cast<int>(num(c, "order", 0));
        tc.relative = boolOf(c, "relative", false);
        tc.skinRequired = boolOf(c, "skin", false);
        tc.offsetRotation = num(c, "rotation", 0);
        tc.offsetX = num(c, "x", 0) * scale_;
        tc.offsetY = num(c, "y", 0) * scale_;
        tc.offsetScaleX = num(c, "scaleX", 0);
        tc.offsetScaleY = num(c, "scaleY", 0);
        tc.offsetShearY = num(c, "shearY", 0);
        transformMixes(c, 1, tc.mix);
        ordered.push_back({tc.order, {ConstraintRef::Transform, static_cast<int>(data_.transformConstraints.size())}});
        data_.transformConstraints.push_back(std::move(tc));
      }
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) { return a.order < b.order; });
    for (const Ordered& o : ordered) data_.constraintOrder.push_back(o.ref);
    if (const json* paths = member(root_, "path"); paths && paths->is_array())
      for (const json& c : *paths) skip("path constraint", "path constraints", "path constraint '" + str(c, "name") + "'");
    if (const json* phys = member(root_, "physics"); phys && phys->is_array())
      for (const json& c : *phys)
        skip("physics constraint", "physics constraints", "physics constraint '" + str(c, "name") + "'");
  }

  // The six mixes of a transform constraint or of its key, in either generation's names.
  void transformMixes(const json& o, float def, float* mix) {
    if (v4_) {
      mix[0] = num(o, "mixRotate", def);
      mix[1] = num(o, "mixX", def);
      mix[2] = num(o, "mixY", mix[1]);
      mix[3] = num(o, "mixScaleX", def);
      mix[4] = num(o, "mixScaleY", mix[3]);
      mix[5] = num(o, "mixShearY", def);
    } else {
      mix[0] = num(o, "rotateMix", def);
      mix[1] = mix[2] = num(o, "translateMix", def);
      mix[3] = mix[4] = num(o, "scaleMix", def);
      mix[5] = num(o, "shearMix", def);
    }
  }

  // Mesh geometry: false when the numbers do not make a mesh.
  bool readMesh(const json& a, AttachmentData& att) {
    const json* uvs = member(a, "uvs");
    const json* tris = member(a, "triangles");
    const json* verts = member(a, "vertices");
    if (!uvs || !tris || !verts || !uvs->is_array() || !tris->is_array() || !verts->is_array()) return false;
    if (uvs->size() < 6 || uvs->size() % 2 != 0 || uvs->size() / 2 > 65535) return false;
    const int n = static_cast<int>(uvs->size() / 2);
    att.vertexCount = n;
    for (const json& u : *uvs) {
      if (!u.is_number()) return false;
      const double v = u.get<double>();
      if (!std::isfinite(v) || std::fabs(v) > 16) return false;
      att.uvs.push_back(static_cast<float>(v));
    }
    if (tris->empty() || tris->size() % 3 != 0) return false;
    for (const json& t : *tris) {
      int i = 0;
      if (!wholeNumber(t, 0, n - 1, i)) return false;
      att.triangles.push_back(static_cast<uint16_t>(i));
    }
    auto finite = [](const json& j, float& out) {
      if (!j.is_number()) return false;
      const double v = j.get<double>();
      if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) return false;
      out = static_cast<float>(v);
      return true;
    };
    if (verts->size() == uvs->size()) {  // unweighted: x, y per vertex
      for (const json& v : *verts) {
        float f = 0;
        if (!finite(v, f)) return false;
        att.vertices.push_back(f * scale_);
      }
      return true;
    }
    // Weighted: per vertex a bone count, then bone, x, y, weight for each of them.
    const int boneCount = static_cast<int>(data_.bones.size());
    size_t i = 0;
    for (int v = 0; v < n; ++v) {
      int count = 0;
      if (i >= verts->size() || !wholeNumber((*verts)[i++], 1, boneCount, count)) return false;
      att.bones.push_back(count);
      for (int k = 0; k < count; ++k) {
        int bone = 0;
        float x = 0, y = 0, w = 0;
        if (i + 4 > verts->size() || !wholeNumber((*verts)[i], 0, boneCount - 1, bone) || !finite((*verts)[i + 1], x) ||
            !finite((*verts)[i + 2], y) || !finite((*verts)[i + 3], w))
          return false;
        i += 4;
        att.bones.push_back(bone);
        att.vertices.insert(att.vertices.end(), {x * scale_, y * scale_, w});
      }
    }
    return i == verts->size();
  }

  void readSequence(const json& a, AttachmentData& att) {
    const json* s = member(a, "sequence");
    if (!s || !s->is_object()) return;
    int count = 0;
    const json* c = member(*s, "count");
    if (!c || !wholeNumber(*c, 1, 10000, count)) {
      skip("malformed sequence", "malformed sequences", "the sequence of attachment '" + att.name + "'");
      return;
    }
    att.sequence.count = count;
    att.sequence.start = static_cast<int>(std::clamp(num(*s, "start", 1), 0.0f, 1e6f));
    att.sequence.digits = static_cast<int>(std::clamp(num(*s, "digits", 0), 0.0f, 9.0f));
    att.sequence.setup = std::clamp(static_cast<int>(num(*s, "setup", 0)), 0, count - 1);
  }

  // Whether the file's top-level `key` array holds something called `name`: a constraint the
  // reader left out (and counted) is still a name a skin may list.
  bool namedInFile(const char* key, const std::string& name) const {
    const json* list = member(root_, key);
    if (!list || !list->is_array()) return false;
    for (const json& c : *list)
      if (str(c, "name") == name) return true;
    return false;
  }

  // A 3.8+ skin's `bones`, `ik`, `transform` and `path` lists, as indices of what was read.
  void readSkinScope(const json& s, SkinData& skin) {
    auto names = [&](const char* key, auto&& add) {
      const json* list = member(s, key);
      if (!list || !list->is_array()) return;
      for (const json& n : *list) {
        const std::string name = n.is_string() ? n.get<std::string>() : std::string();
        if (!add(name) && !namedInFile(key, name))
          skip("skin list entry naming nothing", "skin list entries naming nothing",
               "'" + name + "' in the " + key + " list of skin '" + skin.name + "'");
      }
    };
    auto byName = [](const auto& items, const std::string& name, std::vector<int>& out) {
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) {
          out.push_back(static_cast<int>(i));
          return true;
        }
      return false;
    };
    names("bones", [&](const std::string& n) {
      const int b = data_.findBone(n);
      if (b >= 0) skin.bones.push_back(b);
      return b >= 0;
    });
    names("ik", [&](const std::string& n) { return byName(data_.ikConstraints, n, skin.ikConstraints); });
    names("transform", [&](const std::string& n) { return byName(data_.transformConstraints, n, skin.transformConstraints); });
    // Path constraints are not played (each is counted already): their names are only checked.
    names("path", [](const std::string&) { return false; });
  }

  void readSkin(const std::string& name, const json& slotMap, const json* scope = nullptr) {
    SkinData skin;
    skin.name = name;
    if (!slotMap.is_object()) {
      skip("skin without an attachment map", "skins without an attachment map", "skin '" + name + "'");
      return;
    }
    if (scope) readSkinScope(*scope, skin);
    for (auto& [slotName, attachments] : slotMap.items()) {
      const int slot = data_.findSlot(slotName);
      if (slot < 0 || !attachments.is_object()) {
        skip("skin entry for an unknown slot", "skin entries for unknown slots",
             "skin '" + name + "' names unknown slot '" + slotName + "'");
        continue;
      }
      for (auto& [key, a] : attachments.items()) {
        const std::string type = str(a, "type", "region");
        const std::string where = "attachment '" + key + "' in skin '" + name + "'";
        AttachmentData att;
        att.name = str(a, "name", key);
        att.path = str(a, "path", att.name);
        att.color = colorOf(a, "color");
        att.width = std::fabs(num(a, "width", 32)) * scale_;
        att.height = std::fabs(num(a, "height", 32)) * scale_;
        const int index = static_cast<int>(data_.attachments.size());
        if (type == "region") {
          att.x = num(a, "x", 0) * scale_;
          att.y = num(a, "y", 0) * scale_;
          att.rotation = num(a, "rotation", 0);
          att.scaleX = num(a, "scaleX", 1);
          att.scaleY = num(a, "scaleY", 1);
        } else if (type == "mesh") {
          att.kind = AttachmentData::Mesh;
          att.deformSource = index;
          if (!readMesh(a, att)) {
            skip("malformed mesh attachment", "malformed mesh attachments", "mesh " + where);
            continue;
          }
        } else if (type == "linkedmesh") {
          att.kind = AttachmentData::Mesh;
          const std::string parent = str(a, "parent");
          // 4.x calls the choice "timelines", 3.x "deform": whether the parent's deforms apply.
          const bool keepsDeforms = boolOf(a, "timelines", boolOf(a, "deform", true));
          links_.push_back({index, str(a, "skin", "default"), slot, parent, keepsDeforms, where});
        } else {
          const std::string kind = type == "boundingbox" ? "bounding box" : type;
          skip(kind + " attachment", kind + " attachments", kind + " " + where);
          continue;
        }
        readSequence(a, att);
        skin.entries.push_back({slot, internName(key), index});
        data_.attachments.push_back(std::move(att));
      }
    }
    std::sort(skin.entries.begin(), skin.entries.end(), [](const SkinEntry& x, const SkinEntry& y) {
      return x.slot != y.slot ? x.slot < y.slot : x.name < y.name;
    });
    data_.skins.push_back(std::move(skin));
  }

  void readSkins() {
    const json* skins = member(root_, "skins");
    if (!skins) return;
    if (skins->is_array()) {  // 3.8 and later: [{name, attachments}]
      for (const json& s : *skins) {
        const std::string name = str(s, "name");
        const json* atts = member(s, "attachments");
        if (name.empty()) {
          skip("skin without a name", "skins without a name");
          continue;
        }
        readSkin(name, atts ? *atts : json::object(), &s);
      }
    } else if (skins->is_object()) {  // 3.7 and earlier: {name: {slot: {...}}}
      for (auto& [name, slotMap] : skins->items()) readSkin(name, slotMap);
    }
  }

  // The attachment a skin shows in a slot under a name, or -1.
  int skinAttachment(const std::string& skinName, int slot, const std::string& name) const {
    const int skin = data_.findSkin(skinName);
    auto it = nameIndex_.find(name);
    return skin < 0 || it == nameIndex_.end() ? -1 : data_.skins[skin].find(slot, it->second);
  }

  // A linked mesh shares its parent's geometry (found once every skin is read, as the parent may
  // sit in a later skin) and draws it with its own region.
  void linkMeshes() {
    for (const Link& l : links_) {
      AttachmentData& att = data_.attachments[l.attachment];
      const int parent = skinAttachment(l.skin, l.slot, l.parent);
      const AttachmentData* p = parent >= 0 ? &data_.attachments[parent] : nullptr;
      if (!p || p->kind != AttachmentData::Mesh || p->vertexCount == 0) {
        // Left in the skin so the slot still shows "nothing" under that name, but draws nothing.
        skip("linked mesh without its parent", "linked meshes without their parents", "linked mesh " + l.where);
        continue;
      }
      att.uvs = p->uvs;
      att.triangles = p->triangles;
      att.bones = p->bones;
      att.vertices = p->vertices;
      att.vertexCount = p->vertexCount;
      att.deformSource = l.keepsDeforms ? p->deformSource : l.attachment;
    }
  }

  // Reads one channel group per key. `values` fills `channels` numbers from a key object and
  // returns false when the key is malformed.
  template <class ValueFn>
  bool readKeys(const json& keys, int channels, bool wrapAngles, float valueScale, KeyTrack& out,
                ValueFn values) {
    if (!keys.is_array() || keys.empty()) return false;
    out.channels = channels;
    std::vector<char> normalised;  // per curve: 3.x handles, made absolute once the next key is known
    for (const json& k : keys) {
      if (!k.is_object()) return false;
      const float t = num(k, "time", 0);
      if (!out.times.empty() && t < out.times.back()) return false;
      float v[kMaxChannels] = {};
      if (!values(k, v)) return false;
      out.times.push_back(t);
      for (int c = 0; c < channels; ++c) out.values.push_back(v[c] * valueScale);
      readCurve(k, channels, valueScale, out.curves, normalised);
    }
    if (wrapAngles) {
      // 3.x turns the short way from one key to the next; unrolling the keys makes plain
      // interpolation do the same.
      for (size_t i = 1; i < out.times.size(); ++i) {
        float d = out.values[i] - out.values[i - 1];
        d -= 360.0f * std::round(d / 360.0f);
        out.values[i] = out.values[i - 1] + d;
      }
    }
    finishCurves(out, normalised);
    return true;
  }

  static constexpr int kMaxChannels = 6;

  void readCurve(const json& k, int channels, float valueScale, std::vector<Curve>& curves,
                 std::vector<char>& normalised) {
    const size_t first = curves.size();
    curves.resize(first + channels);
    normalised.resize(first + channels, 0);
    const json* c = member(k, "curve");
    if (!c) return;
    if (c->is_string()) {
      if (c->get<std::string>() == "stepped")
        for (int i = 0; i < channels; ++i) curves[first + i].type = Curve::Stepped;
      return;
    }
    auto finite = [](const json& j, float& out) {
      if (!j.is_number()) return false;
      const double v = j.get<double>();
      if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) return false;
      out = static_cast<float>(v);
      return true;
    };
    float h[4 * kMaxChannels];
    if (v4_) {
      // Four absolute numbers (time, value, time, value) per channel.
      if (!c->is_array() || c->size() < static_cast<size_t>(4 * channels)) return;
      for (int i = 0; i < 4 * channels; ++i)
        if (!finite((*c)[i], h[i])) return;
      for (int i = 0; i < channels; ++i)
        curves[first + i] = {Curve::Bezier, h[4 * i], h[4 * i + 1] * valueScale, h[4 * i + 2],
                             h[4 * i + 3] * valueScale};
      return;
    }
    // 3.x: one curve of handles normalised to 0..1 for every channel, written either as an
    // array (3.7) or as "curve": cx1 with "c2", "c3", "c4" beside it (3.8).
    if (c->is_array()) {
      if (c->size() < 4) return;
      for (int i = 0; i < 4; ++i)
        if (!finite((*c)[i], h[i])) return;
    } else if (c->is_number()) {
      if (!finite(*c, h[0])) return;
      h[1] = num(k, "c2", 0);
      h[2] = num(k, "c3", 1);
      h[3] = num(k, "c4", 1);
    } else {
      return;
    }
    for (int i = 0; i < channels; ++i) {
      curves[first + i] = {Curve::Bezier, h[0], h[1], h[2], h[3]};
      normalised[first + i] = 1;
    }
  }

  void finishCurves(KeyTrack& t, const std::vector<char>& normalised) {
    const int ch = t.channels;
    const size_t n = t.times.size();
    for (size_t i = 0; i < n; ++i) {
      for (int c = 0; c < ch; ++c) {
        Curve& cv = t.curves[i * ch + c];
        if (cv.type != Curve::Bezier) continue;
        if (i + 1 >= n) {
          cv.type = Curve::Linear;  // the last key has no segment after it
          continue;
        }
        const float t0 = t.times[i], t1 = t.times[i + 1];
        const float v0 = t.values[i * ch + c], v1 = t.values[(i + 1) * ch + c];
        if (normalised[i * ch + c]) {
          cv.cx1 = t0 + cv.cx1 * (t1 - t0);
          cv.cx2 = t0 + cv.cx2 * (t1 - t0);
          cv.cy1 = v0 + cv.cy1 * (v1 - v0);
          cv.cy2 = v0 + cv.cy2 * (v1 - v0);
        }
        // Handles outside the segment's time span would make time run backwards on the curve.
        cv.cx1 = std::clamp(cv.cx1, t0, t1);
        cv.cx2 = std::clamp(cv.cx2, t0, t1);
        if (t1 <= t0) cv.type = Curve::Linear;
      }
    }
  }

  // Keys whose value is their own index: the curve between two keys then yields the fraction
  // from one to the next (deform keys interpolate whole vertex lists that way).
  bool readFractionKeys(const json& keys, KeyTrack& out) {
    int index = 0;
    if (!readKeys(keys, 1, false, 1, out, [&](const json&, float* v) {
          v[0] = static_cast<float>(index++);
          return true;
        }))
      return false;
    // 4.x writes these curves' values as fractions 0..1 of the segment, not in value units.
    if (v4_)
      for (size_t i = 0; i < out.curves.size(); ++i)
        if (out.curves[i].type == Curve::Bezier) {
          out.curves[i].cy1 += static_cast<float>(i);
          out.curves[i].cy2 += static_cast<float>(i);
        }
    return true;
  }

  void readBoneTimelines(AnimationData& anim, const json& bones) {
    if (!bones.is_object()) return;
    for (auto& [boneName, timelines] : bones.items()) {
      const int bone = data_.findBone(boneName);
      if (bone < 0 || !timelines.is_object()) {
        skip("timeline of an unknown bone", "timelines of unknown bones",
             "animation '" + anim.name + "' names unknown bone '" + boneName + "'");
        continue;
      }
      for (auto& item : timelines.items()) {
        // Plain references: lambdas below capture them, which clang 14 refuses for bindings.
        const std::string& kind = item.key();
        const json& keys = item.value();
        BoneTimeline tl;
        tl.bone = bone;
        bool ok = false;
        auto two = [&](float def, float valueScale) {
          return readKeys(keys, 2, false, valueScale, tl.keys, [&](const json& k, float* v) {
            v[0] = num(k, "x", def);
            v[1] = num(k, "y", def);
            return true;
          });
        };
        auto one = [&](float def, float valueScale, bool wrap) {
          return readKeys(keys, 1, wrap, valueScale, tl.keys, [&](const json& k, float* v) {
            v[0] = num(k, "value", num(k, "angle", def));
            return true;
          });
        };
        if (kind == "rotate") { tl.kind = BoneTimeline::Rotate; ok = one(0, 1, !v4_); }
        else if (kind == "translate") { tl.kind = BoneTimeline::Translate; ok = two(0, scale_); }
        else if (kind == "scale") { tl.kind = BoneTimeline::Scale; ok = two(1, 1); }
        else if (kind == "shear") { tl.kind = BoneTimeline::Shear; ok = two(0, 1); }
        else if (kind == "translatex") { tl.kind = BoneTimeline::TranslateX; ok = one(0, scale_, false); }
        else if (kind == "translatey") { tl.kind = BoneTimeline::TranslateY; ok = one(0, scale_, false); }
        else if (kind == "scalex") { tl.kind = BoneTimeline::ScaleX; ok = one(1, 1, false); }
        else if (kind == "scaley") { tl.kind = BoneTimeline::ScaleY; ok = one(1, 1, false); }
        else if (kind == "shearx") { tl.kind = BoneTimeline::ShearX; ok = one(0, 1, false); }
        else if (kind == "sheary") { tl.kind = BoneTimeline::ShearY; ok = one(0, 1, false); }
        else {
          skip(kind + " timeline", kind + " timelines", "bone timeline '" + kind + "' in animation '" + anim.name + "'");
          continue;
        }
        if (!ok) {
          skip("malformed timeline", "malformed timelines",
               "the " + kind + " keys of bone '" + boneName + "' in animation '" + anim.name + "'");
          continue;
        }
        anim.bones.push_back(std::move(tl));
      }
    }
  }

  void readSlotTimelines(AnimationData& anim, const json& slots) {
    if (!slots.is_object()) return;
    for (auto& [slotName, timelines] : slots.items()) {
      const int slot = data_.findSlot(slotName);
      if (slot < 0 || !timelines.is_object()) {
        skip("timeline of an unknown slot", "timelines of unknown slots",
             "animation '" + anim.name + "' names unknown slot '" + slotName + "'");
        continue;
      }
      for (auto& item : timelines.items()) {
        // Plain references: lambdas below capture them, which clang 14 refuses for bindings.
        const std::string& kind = item.key();
        const json& keys = item.value();
        const std::string where = "the " + kind + " keys of slot '" + slotName + "' in animation '" + anim.name + "'";
        if (kind == "attachment") {
          SlotAttachmentTimeline tl;
          tl.slot = slot;
          bool ok = keys.is_array() && !keys.empty();
          if (ok) {
            for (const json& k : keys) {
              const float t = num(k, "time", 0);
              if (!k.is_object() || (!tl.times.empty() && t < tl.times.back())) {
                ok = false;
                break;
              }
              const std::string name = str(k, "name");
              tl.times.push_back(t);
              tl.names.push_back(name.empty() ? -1 : internName(name));
            }
          }
          if (!ok) {
            skip("malformed timeline", "malformed timelines", where);
            continue;
          }
          anim.attachments.push_back(std::move(tl));
          continue;
        }
        SlotColorTimeline tl;
        tl.slot = slot;
        bool ok = false;
        auto colorKeys = [&](int channels, size_t digits) {
          return readKeys(keys, channels, false, 1, tl.keys, [&](const json& k, float* v) {
            Color4F c;
            if (!parseColor(str(k, "color"), c, digits)) return false;
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
            return true;
          });
        };
        if (kind == "color" || kind == "rgba") {
          tl.kind = SlotColorTimeline::Rgba;
          ok = colorKeys(4, 8);
        } else if (kind == "rgb") {
          tl.kind = SlotColorTimeline::Rgb;
          ok = colorKeys(3, 6);
        } else if (kind == "alpha") {
          tl.kind = SlotColorTimeline::Alpha;
          ok = readKeys(keys, 1, false, 1, tl.keys, [&](const json& k, float* v) {
            v[0] = num(k, "value", 1);
            return true;
          });
        } else {
          const std::string name = kind == "twoColor" || kind == "rgba2" || kind == "rgb2" ? "two-colour" : kind;
          skip(name + " timeline", name + " timelines", "slot timeline '" + kind + "' in animation '" + anim.name + "'");
          continue;
        }
        if (!ok) {
          skip("malformed timeline", "malformed timelines", where);
          continue;
        }
        anim.colors.push_back(std::move(tl));
      }
    }
  }

  void readIkTimelines(AnimationData& anim, const json& iks) {
    if (!iks.is_object()) return;
    for (auto& item : iks.items()) {
      const std::string& name = item.key();
      const json& keys = item.value();
      const int c = findIndex(data_.ikConstraints, name);
      IkTimeline tl;
      tl.constraint = c;
      if (c < 0 || !readKeys(keys, 2, false, 1, tl.keys, [&](const json& k, float* v) {
            v[0] = num(k, "mix", 1);
            v[1] = num(k, "softness", 0) * scale_;
            tl.bendPositive.push_back(boolOf(k, "bendPositive", true));
            tl.compress.push_back(boolOf(k, "compress", false));
            tl.stretch.push_back(boolOf(k, "stretch", false));
            return true;
          })) {
        skip("malformed timeline", "malformed timelines", "the keys of IK constraint '" + name + "' in animation '" + anim.name + "'");
        continue;
      }
      anim.iks.push_back(std::move(tl));
    }
  }

  void readTransformTimelines(AnimationData& anim, const json& tcs) {
    if (!tcs.is_object()) return;
    for (auto& item : tcs.items()) {
      const std::string& name = item.key();
      const json& keys = item.value();
      const int c = findIndex(data_.transformConstraints, name);
      TransformTimeline tl;
      tl.constraint = c;
      if (c < 0 || !readKeys(keys, 6, false, 1, tl.keys, [&](const json& k, float* v) {
            transformMixes(k, 1, v);
            return true;
          })) {
        skip("transform constraint timeline", "transform constraint timelines",
             "the keys of transform constraint '" + name + "' in animation '" + anim.name + "'");
        continue;
      }
      anim.transforms.push_back(std::move(tl));
    }
  }

  void readDeform(AnimationData& anim, const std::string& skin, int slot, const std::string& attName,
                  const json& keys) {
    const int a = skinAttachment(skin, slot, attName);
    const std::string where = "the deform keys of '" + attName + "' in animation '" + anim.name + "'";
    if (a < 0 || data_.attachments[a].kind != AttachmentData::Mesh || data_.attachments[a].vertexCount == 0) {
      skip("deform of an unknown mesh", "deforms of unknown meshes", where);
      return;
    }
    DeformTimeline tl;
    tl.slot = slot;
    tl.attachment = data_.attachments[a].deformSource;
    const int length = data_.attachments[a].deformLength();
    bool ok = readFractionKeys(keys, tl.keys);
    for (size_t i = 0; ok && i < keys.size(); ++i) {
      std::vector<float> offsets(length, 0.0f);
      const json* verts = member(keys[i], "vertices");
      int start = 0;
      const json* off = member(keys[i], "offset");
      if (off && !wholeNumber(*off, 0, length, start)) ok = false;
      if (ok && verts) {
        if (!verts->is_array() || start + verts->size() > static_cast<size_t>(length)) {
          ok = false;
        } else {
          for (size_t k = 0; k < verts->size(); ++k) {
            const json& v = (*verts)[k];
            const double d = v.is_number() ? v.get<double>() : NAN;
            if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude) {
              ok = false;
              break;
            }
            offsets[start + k] = static_cast<float>(d) * scale_;
          }
        }
      }
      tl.offsets.push_back(std::move(offsets));
    }
    if (!ok) {
      skip("malformed timeline", "malformed timelines", where);
      return;
    }
    anim.deforms.push_back(std::move(tl));
  }

  void readSequenceKeys(AnimationData& anim, const std::string& skin, int slot, const std::string& attName,
                        const json& keys) {
    const int a = skinAttachment(skin, slot, attName);
    SequenceTimeline tl;
    tl.slot = slot;
    tl.attachment = a;
    bool ok = a >= 0 && data_.attachments[a].sequence.count > 0 && keys.is_array() && !keys.empty();
    static const std::pair<const char*, SequenceTimeline::Mode> kModes[] = {
        {"hold", SequenceTimeline::Hold},         {"once", SequenceTimeline::Once},
        {"loop", SequenceTimeline::Loop},         {"pingpong", SequenceTimeline::Pingpong},
        {"onceReverse", SequenceTimeline::OnceReverse}, {"loopReverse", SequenceTimeline::LoopReverse},
        {"pingpongReverse", SequenceTimeline::PingpongReverse}};
    for (size_t i = 0; ok && i < keys.size(); ++i) {
      const json& k = keys[i];
      SequenceTimeline::Key key;
      key.time = num(k, "time", 0);
      key.index = static_cast<int>(std::clamp(num(k, "index", 0), 0.0f, 1e6f));
      key.delay = std::max(0.0f, num(k, "delay", 0));
      const std::string mode = str(k, "mode", "hold");
      ok = k.is_object() && (tl.keys.empty() || key.time >= tl.keys.back().time);
      bool known = false;
      for (const auto& [n, m] : kModes)
        if (mode == n) key.mode = m, known = true;
      ok = ok && known;
      tl.keys.push_back(key);
    }
    if (!ok) {
      skip("malformed timeline", "malformed timelines",
           "the sequence keys of '" + attName + "' in animation '" + anim.name + "'");
      return;
    }
    anim.sequences.push_back(std::move(tl));
  }

  // 3.x: deform.{skin}.{slot}.{attachment} = keys. 4.x: attachments.{skin}.{slot}.{attachment}
  // = {deform: keys, sequence: keys}.
  void readAttachmentTimelines(AnimationData& anim, const json& skins, bool nested) {
    if (!skins.is_object()) return;
    for (auto& [skinName, slots] : skins.items()) {
      if (!slots.is_object()) continue;
      for (auto& [slotName, atts] : slots.items()) {
        const int slot = data_.findSlot(slotName);
        if (slot < 0 || !atts.is_object()) {
          skip("timeline of an unknown slot", "timelines of unknown slots",
               "animation '" + anim.name + "' names unknown slot '" + slotName + "'");
          continue;
        }
        for (auto& [attName, body] : atts.items()) {
          if (!nested) {
            readDeform(anim, skinName, slot, attName, body);
            continue;
          }
          if (!body.is_object()) continue;
          for (auto& [kind, keys] : body.items()) {
            if (kind == "deform") readDeform(anim, skinName, slot, attName, keys);
            else if (kind == "sequence") readSequenceKeys(anim, skinName, slot, attName, keys);
            else skip(kind + " timeline", kind + " timelines", "attachment timeline '" + kind + "' in animation '" + anim.name + "'");
          }
        }
      }
    }
  }

  void readDrawOrder(AnimationData& anim, const json& keys) {
    DrawOrderTimeline tl;
    bool ok = keys.is_array() && !keys.empty();
    for (size_t i = 0; ok && i < keys.size(); ++i) {
      const json& k = keys[i];
      const float t = num(k, "time", 0);
      ok = k.is_object() && (tl.times.empty() || t >= tl.times.back());
      std::vector<int> order;
      const json* offsets = member(k, "offsets");
      if (ok && offsets) ok = offsets->is_array() && drawOrderOf(*offsets, data_, order);
      tl.times.push_back(t);
      tl.orders.push_back(std::move(order));
    }
    if (!ok) {
      skip("malformed timeline", "malformed timelines", "the draw order keys of animation '" + anim.name + "'");
      return;
    }
    anim.drawOrders.push_back(std::move(tl));
  }

  void readAnimations() {
    const json* anims = member(root_, "animations");
    if (!anims || !anims->is_object()) return;
    for (auto& [name, a] : anims->items()) {
      AnimationData anim;
      anim.name = name;
      anim.duration = lastKeyTime(a, 0);
      if (a.is_object()) {
        for (auto& [kind, body] : a.items()) {
          if (kind == "bones") readBoneTimelines(anim, body);
          else if (kind == "slots") readSlotTimelines(anim, body);
          else if (kind == "ik") readIkTimelines(anim, body);
          else if (kind == "transform") readTransformTimelines(anim, body);
          else if (kind == "deform") readAttachmentTimelines(anim, body, false);
          else if (kind == "attachments") readAttachmentTimelines(anim, body, true);
          else if (kind == "drawOrder" || kind == "draworder") readDrawOrder(anim, body);
          else if (kind == "events") {
            // Nothing in the game listens for events: counted so an artist knows they are unheard.
            if (body.is_array()) for (size_t i = 0; i < body.size(); ++i) skip("event key", "event keys");
          } else if (kind == "path" || kind == "physics") {
            if (body.is_object())
              for (auto& item : body.items())
                skip(kind + " constraint timeline", kind + " constraint timelines",
                     kind + " constraint '" + item.key() + "' keyed in animation '" + name + "'");
          } else {
            skip("'" + kind + "' timeline group", "'" + kind + "' timeline groups", "'" + kind + "' in animation '" + name + "'");
          }
        }
      }
      data_.animations.push_back(std::move(anim));
    }
  }

  template <class T>
  static int findIndex(const std::vector<T>& v, const std::string& name) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].name == name) return static_cast<int>(i);
    return -1;
  }

  struct Link {
    int attachment;
    std::string skin;
    int slot;
    std::string parent;
    bool keepsDeforms;
    std::string where;
  };

  const json& root_;
  float scale_;
  bool v4_ = false;
  SkeletonData data_;
  std::string error_;
  std::map<std::string, int> nameIndex_;
  std::map<std::string, Kind> skipped_;
  std::string firstSkipped_;
  std::vector<Link> links_;
};

template <class T>
int findByName(const std::vector<T>& v, std::string_view name) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

int SkinData::find(int slot, int name) const {
  auto it = std::lower_bound(entries.begin(), entries.end(), std::pair{slot, name},
                             [](const SkinEntry& e, const std::pair<int, int>& k) {
                               return e.slot != k.first ? e.slot < k.first : e.name < k.second;
                             });
  return it != entries.end() && it->slot == slot && it->name == name ? it->attachment : -1;
}

int KeyTrack::keyAt(float t) const {
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

float KeyTrack::valueAt(float t, int c) const {
  const int n = static_cast<int>(times.size());
  int i = keyAt(t);
  if (i < 0) i = 0;
  if (i >= n - 1) return values[(n - 1) * channels + c];
  const float v0 = values[i * channels + c], v1 = values[(i + 1) * channels + c];
  const float t0 = times[i], t1 = times[i + 1];
  const Curve& cv = curves[i * channels + c];
  switch (cv.type) {
    case Curve::Stepped:
      return v0;
    case Curve::Linear:
      return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    case Curve::Bezier:
      break;
  }
  // Cubic from (t0, v0) over the two handles to (t1, v1): find the parameter whose time is t,
  // then read the value there. Handles lie within [t0, t1], so time is monotonic in s and a
  // bracketed Newton search settles in a few steps.
  auto bez = [](float s, float p0, float p1, float p2, float p3) {
    const float u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
  };
  auto dbez = [](float s, float p0, float p1, float p2, float p3) {
    const float u = 1 - s;
    return 3 * u * u * (p1 - p0) + 6 * u * s * (p2 - p1) + 3 * s * s * (p3 - p2);
  };
  float lo = 0, hi = 1, s = (t - t0) / (t1 - t0);
  for (int iter = 0; iter < 20; ++iter) {
    const float x = bez(s, t0, cv.cx1, cv.cx2, t1) - t;
    if (std::fabs(x) <= 1e-6f * (t1 - t0)) break;
    if (x > 0) hi = s; else lo = s;
    const float dx = dbez(s, t0, cv.cx1, cv.cx2, t1);
    float next = dx != 0 ? s - x / dx : -1;
    if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
    s = next;
  }
  return bez(s, v0, cv.cy1, cv.cy2, v1);
}

int SkeletonData::findBone(std::string_view name) const { return findByName(bones, name); }
int SkeletonData::findSlot(std::string_view name) const { return findByName(slots, name); }
int SkeletonData::findSkin(std::string_view name) const { return findByName(skins, name); }
int SkeletonData::findAnimation(std::string_view name) const { return findByName(animations, name); }
int SkeletonData::findAttachmentName(std::string_view name) const {
  for (size_t i = 0; i < attachmentNames.size(); ++i)
    if (attachmentNames[i] == name) return static_cast<int>(i);
  return -1;
}

SkeletonReadResult readSkeletonJson(std::string_view text, float scale) {
  SkeletonReadResult result;
  if (!std::isfinite(scale) || scale <= 0) {
    result.error = "the loader scale must be a positive number";
    return result;
  }
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    result.error = std::string("not valid JSON: ") + e.what();
    return result;
  }
  try {
    return Reader(root, scale).run();
  } catch (const json::exception& e) {
    // The accessors check types before reading, so this is a last line of defence.
    result.error = std::string("unexpected JSON content: ") + e.what();
    return result;
  }
}

}  // namespace engine
