// The skeleton file readers on their own: the atlas text in its old and new spellings, the three
// ways skeleton JSON writes curves (which must give the same motion), what is skipped and what
// fails a read.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/formats/atlas.h"
#include "engine/formats/skeleton_json.h"

using namespace engine;

namespace {

// One page, a plain region, one stored sideways and one with its transparent border trimmed:
// the same content in the two spellings the packer has used.
constexpr const char* kOldAtlas = R"(
hero.png
size: 256, 128
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 4
  size: 40, 100
  orig: 40, 100
  offset: 0, 0
  index: -1
hand
  rotate: true
  xy: 50, 6
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
fist
  rotate: false
  xy: 80, 2
  size: 8, 6
  orig: 10, 10
  offset: 1, 3
  index: -1

extra.png
size: 64,64
pma: true
star
  xy: 0, 0
  size: 64, 64
)";

constexpr const char* kNewAtlas = R"(hero.png
	size: 256, 128
	filter: Linear, Linear
body
	bounds: 2, 4, 40, 100
hand
	bounds: 50, 6, 20, 10
	rotate: 90
fist
	bounds: 80, 2, 8, 6
	offsets: 1, 3, 10, 10

extra.png
	size: 64, 64
	pma: true
star
	bounds: 0, 0, 64, 64
)";

TEST(AtlasReader, OldAndNewSpellingsGiveTheSameRegions) {
  for (const char* text : {kOldAtlas, kNewAtlas}) {
    std::string error;
    const auto atlas = readAtlas(text, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages.size(), 2u);
    EXPECT_EQ(atlas->pages[0].name, "hero.png");
    EXPECT_EQ(atlas->pages[0].size, Size(256, 128));
    EXPECT_FALSE(atlas->pages[0].pma);
    EXPECT_TRUE(atlas->pages[1].pma);
    ASSERT_EQ(atlas->regions.size(), 4u);

    const AtlasRegion* body = atlas->find("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->page, 0);
    EXPECT_EQ(body->x, 2);
    EXPECT_EQ(body->y, 4);
    EXPECT_EQ(body->width, 40);
    EXPECT_EQ(body->height, 100);
    EXPECT_EQ(body->degrees, 0);
    EXPECT_EQ(body->originalWidth, 40);  // no orig line in the new spelling: the packed size

    const AtlasRegion* hand = atlas->find("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->degrees, 90);
    EXPECT_EQ(hand->width, 20);

    const AtlasRegion* fist = atlas->find("fist");
    ASSERT_NE(fist, nullptr);
    EXPECT_EQ(fist->offsetX, 1);
    EXPECT_EQ(fist->offsetY, 3);
    EXPECT_EQ(fist->originalWidth, 10);
    EXPECT_EQ(fist->originalHeight, 10);

    const AtlasRegion* star = atlas->find("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->page, 1);
    EXPECT_EQ(atlas->find("nothing"), nullptr);
  }
}

TEST(AtlasReader, RotateAcceptsDegreesAndSequencesPickTheLowestIndex) {
  const auto atlas = readAtlas("p.png\nsize: 8,8\nwalk\nbounds: 0,0,1,1\nindex: 2\nrotate: 270\n"
                               "walk\nbounds: 1,1,1,1\nindex: 1\nrotate: -90\n");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->regions.size(), 2u);
  EXPECT_EQ(atlas->regions[0].degrees, 270);
  EXPECT_EQ(atlas->regions[1].degrees, 270);
  EXPECT_EQ(atlas->find("walk")->index, 1);
}

TEST(AtlasReader, DamagedTextFailsWithTheLine) {
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {
      {"", "no page"},
      {"\n\n   \n", "no page"},
      {"p.png\nsize: 10\n", "line 2"},
      {"p.png\nsize: a, b\n", "page size"},
      {"p.png\nsize: 10,10\nr\nxy: 1,2,3\n", "line 4"},
      {"p.png\nr\nbounds: 1,2,3\n", "bounds"},
      {"p.png\nr\nrotate: 45\n", "rotate"},
      {"p.png\nr\nrotate: 9e32\n", "rotate"},  // once cast to int unchecked
      {"p.png\nr\nsize: -4, 4\n", "size"},
      {"p.png\nr\nxy: 1e30, 0\n", "xy"},
      {"p.png\nr\nindex: 1.5\n", "index"},
      {"p.png\npma: maybe\n", "pma"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readAtlas(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
  }
}

// --- skeleton JSON --------------------------------------------------------------------------

// One bone keyed from 0 to 100 over 1 s with an ease-in-out handle pair (0.25, 0) (0.75, 1), in
// the 3.7, 3.8 and 4.x spellings; the 4.x handles are absolute times and values.
constexpr const char* kCurve37 = R"({"skeleton":{"spine":"3.7.94"},"bones":[{"name":"root"}],
  "animations":{"a":{"bones":{"root":{
    "rotate":[{"time":0,"angle":0,"curve":[0.25,0,0.75,1]},{"time":1,"angle":100}],
    "translate":[{"time":0,"x":0,"y":0,"curve":[0.25,0,0.75,1]},{"time":1,"x":100,"y":-50}]}}}}})";
constexpr const char* kCurve38 = R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"root"}],
  "animations":{"a":{"bones":{"root":{
    "rotate":[{"angle":0,"curve":0.25,"c3":0.75},{"time":1,"angle":100}],
    "translate":[{"curve":0.25,"c2":0,"c3":0.75,"c4":1},{"time":1,"x":100,"y":-50}]}}}}})";
constexpr const char* kCurve40 = R"({"skeleton":{"spine":"4.1.24"},"bones":[{"name":"root"}],
  "animations":{"a":{"bones":{"root":{
    "rotate":[{"curve":[0.25,0,0.75,100]},{"time":1,"value":100}],
    "translate":[{"curve":[0.25,0,0.75,100,0.25,0,0.75,-50]},{"time":1,"x":100,"y":-50}]}}}}})";

TEST(SkeletonJsonReader, TheThreeCurveSpellingsGiveTheSameMotion) {
  std::vector<SkeletonData> files;
  for (const char* text : {kCurve37, kCurve38, kCurve40}) {
    SkeletonReadResult r = readSkeletonJson(text);
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_TRUE(r.skipped.empty()) << r.skipped;
    ASSERT_EQ(r.data->animations.size(), 1u);
    ASSERT_EQ(r.data->animations[0].bones.size(), 2u);
    EXPECT_FLOAT_EQ(r.data->animations[0].duration, 1);
    files.push_back(std::move(*r.data));
  }
  const KeyTrack& ref = files[0].animations[0].bones[0].keys;
  // Symmetric handles: slow at both ends, exactly half way at the middle.
  EXPECT_NEAR(ref.valueAt(0.5f, 0), 50, 1e-3);
  EXPECT_LT(ref.valueAt(0.2f, 0), 20 - 5);
  EXPECT_GT(ref.valueAt(0.8f, 0), 80 + 5);
  for (float t : {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.95f, 1.0f, 2.0f}) {
    for (size_t f = 1; f < files.size(); ++f) {
      const auto& a = files[0].animations[0].bones;
      const auto& b = files[f].animations[0].bones;
      for (size_t tl = 0; tl < a.size(); ++tl)
        for (int c = 0; c < a[tl].keys.channels; ++c)
          EXPECT_NEAR(a[tl].keys.valueAt(t, c), b[tl].keys.valueAt(t, c), 1e-3)
              << "file " << f << " timeline " << tl << " channel " << c << " t " << t;
    }
  }
}

TEST(SkeletonJsonReader, SteppedHoldsAndOldRotationsTurnTheShortWay) {
  SkeletonReadResult r = readSkeletonJson(R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"b"}],
    "animations":{
      "step":{"bones":{"b":{"translate":[{"time":0,"x":5,"curve":"stepped"},{"time":1,"x":50}]}}},
      "wrap":{"bones":{"b":{"rotate":[{"time":0,"angle":350},{"time":1,"angle":10}]}}}}})");
  ASSERT_TRUE(r.data) << r.error;
  const KeyTrack& step = r.data->animations[r.data->findAnimation("step")].bones[0].keys;
  EXPECT_FLOAT_EQ(step.valueAt(0.99f, 0), 5);
  EXPECT_FLOAT_EQ(step.valueAt(1.0f, 0), 50);
  const KeyTrack& wrap = r.data->animations[r.data->findAnimation("wrap")].bones[0].keys;
  // 350 -> 10 goes through 360, not back through 180.
  EXPECT_NEAR(std::fmod(wrap.valueAt(0.5f, 0), 360.0f), 0, 1e-3);

  // 4.x keys are absolute: the same numbers turn the long way, as the editor showed them.
  SkeletonReadResult r4 = readSkeletonJson(R"({"skeleton":{"spine":"4.0.64"},"bones":[{"name":"b"}],
    "animations":{"wrap":{"bones":{"b":{"rotate":[{"value":350},{"time":1,"value":10}]}}}}})");
  ASSERT_TRUE(r4.data) << r4.error;
  EXPECT_NEAR(r4.data->animations[0].bones[0].keys.valueAt(0.5f, 0), 180, 1e-3);
}

TEST(SkeletonJsonReader, ReadsBothSkinLayoutsAndScalesLengths) {
  constexpr const char* kArraySkins = R"({"bones":[{"name":"root","x":2,"length":10},
      {"name":"arm","parent":"root","y":4}],
    "slots":[{"name":"s","bone":"arm","attachment":"pic","color":"ff000080","blend":"additive"}],
    "skins":[{"name":"default","attachments":{"s":{"pic":{"x":1,"width":10,"height":20,"rotation":30}}}},
             {"name":"blue","attachments":{"s":{"pic":{"path":"pic_blue","width":12,"height":20}}}}]})";
  constexpr const char* kObjectSkins = R"({"bones":[{"name":"root","x":2,"length":10},
      {"name":"arm","parent":"root","y":4}],
    "slots":[{"name":"s","bone":"arm","attachment":"pic","color":"ff000080","blend":"additive"}],
    "skins":{"default":{"s":{"pic":{"x":1,"width":10,"height":20,"rotation":30}}},
             "blue":{"s":{"pic":{"path":"pic_blue","width":12,"height":20}}}}})";
  for (const char* text : {kArraySkins, kObjectSkins}) {
    SkeletonReadResult r = readSkeletonJson(text, 2);
    ASSERT_TRUE(r.data) << r.error;
    const SkeletonData& d = *r.data;
    ASSERT_EQ(d.bones.size(), 2u);
    EXPECT_EQ(d.bones[1].parent, 0);
    EXPECT_FLOAT_EQ(d.bones[0].x, 4);
    EXPECT_FLOAT_EQ(d.bones[0].length, 20);
    EXPECT_FLOAT_EQ(d.bones[1].y, 8);
    ASSERT_EQ(d.slots.size(), 1u);
    EXPECT_EQ(d.slots[0].blend, SlotBlend::Additive);
    EXPECT_FLOAT_EQ(d.slots[0].color.r, 1);
    EXPECT_NEAR(d.slots[0].color.a, 128 / 255.0f, 1e-6);
    ASSERT_EQ(d.skins.size(), 2u);
    const int pic = d.findAttachmentName("pic");
    ASSERT_GE(pic, 0);
    EXPECT_EQ(d.slots[0].attachment, pic);
    const int def = d.skins[d.findSkin("default")].find(0, pic);
    const int blue = d.skins[d.findSkin("blue")].find(0, pic);
    ASSERT_GE(def, 0);
    ASSERT_GE(blue, 0);
    EXPECT_EQ(d.attachments[def].path, "pic");
    EXPECT_FLOAT_EQ(d.attachments[def].x, 2);
    EXPECT_FLOAT_EQ(d.attachments[def].width, 20);
    EXPECT_FLOAT_EQ(d.attachments[def].rotation, 30);
    EXPECT_EQ(d.attachments[blue].path, "pic_blue");
  }
}

TEST(SkeletonJsonReader, UnknownThingsAreSkippedAndReported) {
  SkeletonReadResult r = readSkeletonJson(R"({"skeleton":{"spine":"3.8.99","hash":"x","fps":30},
    "bones":[{"name":"root","transform":"noRotationOrReflection","color":"ff0000ff"}],
    "slots":[{"name":"s","bone":"root","attachment":"a","dark":"000000"}],
    "ik":[{"name":"ik1","bones":["root"]}],
    "skins":[{"name":"default","attachments":{"s":{
      "a":{"width":4,"height":4},
      "m":{"type":"mesh","uvs":[0,0],"vertices":[0,0],"triangles":[0]}},
      "unknown_slot":{"x":{"width":1,"height":1}}}}],
    "events":{"step":{}},
    "animations":{"a":{
      "bones":{"root":{"rotate":[{"angle":5}],"wobble":[{"time":0}]},"ghost":{"rotate":[{"angle":1}]}},
      "slots":{"s":{"attachment":[{"time":0,"name":null},{"time":0.5,"name":"a"}],"twoColor":[]}},
      "events":[{"time":0.2,"name":"step"}],"drawOrder":[{"time":0}],"deform":{}}}})");
  ASSERT_TRUE(r.data) << r.error;
  const SkeletonData& d = *r.data;
  ASSERT_EQ(d.skins.size(), 1u);
  EXPECT_EQ(d.skins[0].entries.size(), 1u);  // the mesh and the unknown slot are left out
  ASSERT_EQ(d.animations.size(), 1u);
  EXPECT_EQ(d.animations[0].bones.size(), 1u);
  ASSERT_EQ(d.animations[0].attachments.size(), 1u);
  EXPECT_EQ(d.animations[0].attachments[0].names[0], -1);  // a null name clears the slot
  EXPECT_FLOAT_EQ(d.animations[0].duration, 0.5f);
  // One line naming each kind left out, with a count, in the order first met (object keys
  // are met sorted), and where the first one is.
  EXPECT_EQ(r.skipped,
            "1 malformed IK constraint, 1 malformed mesh attachment, 1 skin entry for an unknown slot, "
            "1 timeline of an unknown bone, 1 wobble timeline, 1 event key, 1 two-colour timeline "
            "(the first: IK constraint 'ik1')");
  EXPECT_EQ(d.bones[0].inherit, BoneInherit::NoRotationOrReflection);
  EXPECT_EQ(d.animations[0].drawOrders.size(), 1u);
}

TEST(SkeletonJsonReader, TheOneLineNamesTintsAndSkinListsThatArePlayedOrNot) {
  constexpr const char* kRoot = R"([{"name":"root"}])";
  // Each file is slot `s` on the root bone, plus what the case adds.
  struct Case {
    const char* what;
    const char* bones;  // the bones array
    const char* slot;   // more keys of slot `s`
    const char* extra;  // more top-level keys
    const char* skins;  // more skins after the default one
    const char* skipped;
  } cases[] = {
      {"a dark colour tints in two colours", kRoot, R"("dark":"ff8000")", "", "", "1 two-colour tint slot (the first: the dark colour of slot 's')"},
      {"a black dark colour tints as one colour does", kRoot, R"("dark":"000000")", "", "", ""},
      {"skin bones and constraints the file has play", R"([{"name":"root"},{"name":"cape","parent":"root","skin":true}])", "",
       R"("ik":[{"name":"reach","bones":["cape"],"target":"root","skin":true}],
          "transform":[{"name":"hold","bones":["cape"],"target":"root","skin":true}],)",
       R"(,{"name":"hero","bones":["cape"],"ik":["reach"],"transform":["hold"]})", ""},
      {"names a skin list gives for nothing", kRoot, "", "",
       R"(,{"name":"hero","bones":["nobody"],"ik":["ghost"],"path":["nowhere"]})",
       "3 skin list entries naming nothing (the first: 'nobody' in the bones list of skin 'hero')"},
      // The path constraint itself is what is left out; the skin naming it is not counted again.
      {"a skin's path constraint is counted once", kRoot, "", R"("path":[{"name":"rail","bones":["root"],"target":"s"}],)",
       R"(,{"name":"hero","path":["rail"]})", "1 path constraint (the first: path constraint 'rail')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = R"({"skeleton":{"spine":"4.2.11"},)";
    text += c.extra;
    text += std::string(R"("bones":)") + c.bones + ",";
    text += R"("slots":[{"name":"s","bone":"root")";
    if (*c.slot) text += std::string(",") + c.slot;
    text += R"(}],"skins":[{"name":"default","attachments":{}})";
    text += c.skins;
    text += "]}";
    const SkeletonReadResult r = readSkeletonJson(text);
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_EQ(r.skipped, c.skipped);
  }
}

TEST(SkeletonJsonReader, StructuralDamageFailsTheRead) {
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {
      {"", "not valid JSON"},
      {"{\"bones\":[{\"name\":\"a\"}", "not valid JSON"},
      {"[1,2,3]", "top level"},
      {"{}", "bones"},
      {R"({"bones":{}})", "bones"},
      {R"({"bones":[{"x":1}]})", "no name"},
      {R"({"bones":[{"name":7}]})", "no name"},
      {R"({"bones":[{"name":"child","parent":"root"},{"name":"root"}]})", "parent 'root'"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"b"}]})", "unknown bone 'b'"},
      {R"({"bones":[{"name":"a"}],"slots":{"name":"s"}})", "slots"},
  };
  for (const Case& c : cases) {
    SkeletonReadResult r = readSkeletonJson(c.text);
    EXPECT_FALSE(r.data) << c.text;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.text << " -> " << r.error;
  }
  EXPECT_FALSE(readSkeletonJson(R"({"bones":[{"name":"a"}]})", 0).data);
}

TEST(SkeletonJsonReader, WrongTypesAndOutOfOrderKeysDoNotThrow) {
  // Every field of the wrong JSON type: defaults apply, bad timelines are skipped.
  SkeletonReadResult r = readSkeletonJson(R"({"skeleton":"3.8","bones":[{"name":"a","x":"1","rotation":null,
      "scaleX":[1]}],"slots":[{"name":"s","bone":"a","attachment":5,"color":"zz"}],
    "skins":[{"name":"default","attachments":{"s":{"a":{"width":"w","height":1e300}}}},{"attachments":{}}],
    "animations":{"x":{"bones":{"a":{"rotate":[{"time":1},{"time":0.5}],"translate":{},"scale":[5],
      "shear":[{"time":0,"curve":[1,2]}]}},"slots":{"s":{"color":[{"color":"12"}],"attachment":[3]}}},
      "y":[],"z":{"bones":[]}}})");
  ASSERT_TRUE(r.data) << r.error;
  EXPECT_FLOAT_EQ(r.data->bones[0].x, 0);
  EXPECT_FLOAT_EQ(r.data->bones[0].scaleX, 1);
  EXPECT_EQ(r.data->slots[0].attachment, -1);
  EXPECT_FLOAT_EQ(r.data->slots[0].color.g, 1);
  ASSERT_EQ(r.data->animations.size(), 3u);
  // Only the shear keys survive: a short curve array falls back to linear.
  EXPECT_EQ(r.data->animations[r.data->findAnimation("x")].bones.size(), 1u);
  EXPECT_FALSE(r.skipped.empty());
}

}  // namespace
