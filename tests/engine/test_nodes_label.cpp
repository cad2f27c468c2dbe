// TTF labels: their box comes from the font metrics and follows the text; they draw one text
// item over it; an unreadable font still gives a usable box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/services/font_metrics.h"
#include "tests/engine/nodes_fixture.h"

using namespace engine;
using nodes_test::NodesTest;

namespace {

// Metrics that answer 10 units a character at 20 points, and record what they were asked.
class ScriptedMetrics : public FontMetrics {
 public:
  Size measure(const std::string& font, float points, const std::string& text) override {
    asked.push_back(font + "@" + std::to_string(int(points)) + ":" + text);
    if (font == "broken.ttf") return {};
    return {float(text.size()) * points / 2, points};
  }
  std::vector<std::string> asked;
};

class LabelTest : public NodesTest {
 protected:
  LabelTest() { services.fonts = &metrics; }
  ScriptedMetrics metrics;
};

TEST_F(LabelTest, BoxComesFromTheMetricsAndFollowsSetString) {
  Label* l = Label::createWithTTF("0%", "fonts/Big_Bottom_Typeface_Normal.ttf", 30);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->getContentSize(), Size(30, 30));
  EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
  l->setString("100%");
  EXPECT_EQ(l->getContentSize(), Size(60, 30));
  EXPECT_EQ(l->getString(), "100%");
  EXPECT_EQ(metrics.asked.back(), "fonts/Big_Bottom_Typeface_Normal.ttf@30:100%");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(LabelTest, DrawsOneTextItemOverItsBox) {
  Label* l = Label::createWithTTF("60", "f.ttf", 20);
  l->setPosition(118, 44);
  l->setColor({252, 241, 177});
  l->setOpacity(200);
  l->setGlobalZOrder(1);
  scene->addChild(l);
  runner.frames(1);
  const auto items = itemsOf(l);
  ASSERT_EQ(items.size(), 1u);
  const DrawItem& q = *items[0];
  EXPECT_EQ(q.kind, DrawItem::Kind::Text);
  const DrawText* text = h.drawList().textOf(q);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "60");
  EXPECT_EQ(text->font, "f.ttf");
  EXPECT_EQ(text->fontSize, 20);
  EXPECT_EQ(q.color, (Color4B{252, 241, 177, 200}));
  EXPECT_EQ(q.globalZ, 1);
  // A 20 x 20 box centred on (118, 44).
  EXPECT_EQ(q.verts[0], Vec2(108, 34));
  EXPECT_EQ(q.verts[2], Vec2(128, 54));
}

TEST_F(LabelTest, EmptyTextDrawsNothingAndIsNoError) {
  Label* l = Label::createWithTTF("", "f.ttf", 20);
  scene->addChild(l);
  runner.frames(1);
  EXPECT_TRUE(itemsOf(l).empty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(LabelTest, UnreadableFontStillGivesABoxThatFollowsTheText) {
  Label* l = Label::createWithTTF("Loading.....", "broken.ttf", 30);
  const Size first = l->getContentSize();
  EXPECT_GT(first.width, 0);
  EXPECT_GT(first.height, 0);
  l->setString("Loading.....!");
  EXPECT_GT(l->getContentSize().width, first.width);
  EXPECT_EQ(l->getContentSize().height, first.height);
}

TEST_F(LabelTest, BadFontSizeFallsBackWithAWarning) {
  Label* l = Label::createWithTTF("7", "f.ttf", -3);
  EXPECT_EQ(l->getFontSize(), 12);
  EXPECT_EQ(warnings.size(), 1u);
}

// With the real metrics: the game's font name served by a free font from the system.
class TtfLabelTest : public NodesTest {
 protected:
  TtfLabelTest() {
    std::filesystem::create_directories(assets / "fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               assets / "fonts/Big_Bottom_Typeface_Normal.ttf");
  }
  static constexpr const char* kFont = "fonts/Big_Bottom_Typeface_Normal.ttf";
};

TEST_F(TtfLabelTest, BoxGrowsWithTheTextAndTheFontSize) {
  Label* l = Label::createWithTTF("  0%", kFont, 30);
  const Size narrow = l->getContentSize();
  l->setString("100%");
  const Size same = l->getContentSize();
  l->setString("Loading.....");
  const Size longer = l->getContentSize();
  Label* small = Label::createWithTTF("Loading.....", kFont, 20);

  EXPECT_GT(narrow.width, 0);
  EXPECT_GT(narrow.height, 20);  // a 30-point line is taller than 20 units
  EXPECT_EQ(same.height, narrow.height);
  EXPECT_GT(longer.width, same.width);
  EXPECT_LT(small->getContentSize().width, longer.width);
  EXPECT_LT(small->getContentSize().height, longer.height);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(TtfLabelTest, BrokenFontWarnsOnceForAllItsLabels) {
  std::ofstream(assets / "broken.ttf") << "not a font";
  Label* a = Label::createWithTTF("0", "broken.ttf", 25);
  Label* b = Label::createWithTTF("60", "broken.ttf", 25);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_GT(a->getContentSize().width, 0);
  EXPECT_GT(b->getContentSize().width, a->getContentSize().width);
}

}  // namespace
