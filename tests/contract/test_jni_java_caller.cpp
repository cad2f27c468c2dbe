// The JNI Java caller against a real VM: lookups that fail, Java methods that misbehave, text
// conversion, arguments checked against the signature, and calls from a thread Java never saw.
#include <gtest/gtest.h>

#include <thread>

#include "engine/backends/jni/jni_java_caller.h"
#include "engine/services/log.h"
#include "jvm.h"
#include "src/ads/java_classes.h"

namespace {

using contract::takeCalls;
using contract::testEnv;
using contract::testVm;

constexpr const char* kAd = ads::kAdJavaClass;
constexpr const char* kActivity = ads::kActivityJavaClass;

class JniJavaCallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    takeCalls(kAd);
    takeCalls(kActivity);
    contract::takeVmOutput();
    engine::setWarningSink([this](const std::string& w) { warnings.push_back(w); });
  }
  void TearDown() override {
    engine::setWarningSink(nullptr);
    EXPECT_FALSE(testEnv()->ExceptionCheck()) << "the caller left a Java exception pending";
    std::string vm = contract::takeVmOutput();
    EXPECT_EQ(vm.find("WARNING"), std::string::npos) << "the VM saw JNI misused:\n" << vm;
  }
  engine::JniJavaCaller caller{testVm()};
  std::vector<std::string> warnings;
};

TEST_F(JniJavaCallerTest, VoidCallPassesItsIntsInOrder) {
  caller.callStaticVoid(kAd, "showIconAd", "(IIII)V", {-3, 0, 2147483647, -2147483647 - 1});
  caller.callStaticVoid(kAd, "bannerAdTop", "()V", {});
  EXPECT_EQ(takeCalls(kAd), "showIconAd -3 0 2147483647 -2147483648\nbannerAdTop");
}

TEST_F(JniJavaCallerTest, StringCallWithIntArgumentReachesTheActivity) {
  EXPECT_EQ(caller.callStaticString(kActivity, "Show_Level_call", "(I)Ljava/lang/String;", {7}),
            "Level 7");
  EXPECT_EQ(takeCalls(kActivity), "Show_Level_call 7");
}

// Each of these must do nothing, leave no exception pending (checked in TearDown) and warn once.
TEST_F(JniJavaCallerTest, MissingClassOrMethodDoesNothing) {
  struct Case {
    const char* classPath;
    const char* method;
    const char* signature;
  } cases[] = {
      {"com/plumora/ads/NoSuchClass", "bannerAdTop", "()V"},
      {"com.plumora.ads.VendrixAds", "bannerAdTop", "()V"},  // dotted name: not a JNI class path
      {kAd, "noSuchMethod", "()V"},
      {kAd, "bannerAdTop", "()Ljava/lang/String;"},  // right name, wrong return type
      {kAd, "showIconAd", "(IIII)Ljava/lang/String;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.classPath) + "." + c.method + c.signature);
    if (std::string(c.signature).back() == 'V')
      caller.callStaticVoid(c.classPath, c.method, c.signature, {});
    else
      EXPECT_EQ(caller.callStaticString(c.classPath, c.method, c.signature), std::nullopt);
    EXPECT_FALSE(testEnv()->ExceptionCheck());
  }
  EXPECT_EQ(takeCalls(kAd), "");
  EXPECT_EQ(warnings.size(), std::size(cases));
}

TEST_F(JniJavaCallerTest, RepeatedFailureWarnsOnce) {
  for (int i = 0; i < 3; ++i) caller.callStaticString(kAd, "noSuchQuery", "()Ljava/lang/String;");
  EXPECT_EQ(warnings.size(), 1u);
}

// A wrong argument count would be undefined behaviour inside JNI, so it is refused before Java.
TEST_F(JniJavaCallerTest, ArgumentsThatDoNotFitTheSignatureAreRefused) {
  caller.callStaticVoid(kAd, "showIconAd", "(IIII)V", {1, 2, 3});
  caller.callStaticVoid(kAd, "showRectangleBanner", "(I)V", {});
  caller.callStaticVoid(kAd, "showRectangleBanner", "(J)V", {1});
  caller.callStaticVoid(kAd, "bannerAdTop", "", {});
  EXPECT_EQ(caller.callStaticString(kActivity, "Show_Level_call", "(I)Ljava/lang/String;"),
            std::nullopt);
  EXPECT_EQ(takeCalls(kAd), "");
  EXPECT_EQ(takeCalls(kActivity), "");
  EXPECT_EQ(warnings.size(), 5u);
}

TEST_F(JniJavaCallerTest, JavaExceptionIsClearedAndGivesNoAnswer) {
  caller.callStaticVoid(kAd, "throwingVoid", "()V", {});
  EXPECT_EQ(takeCalls(kAd), "throwingVoid");
  EXPECT_EQ(caller.callStaticString(kAd, "throwingString", "()Ljava/lang/String;"), std::nullopt);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(JniJavaCallerTest, NullStringIsAnEmptyAnswer) {
  EXPECT_EQ(caller.callStaticString(kAd, "nullAnswer", "()Ljava/lang/String;"), std::string());
}

TEST_F(JniJavaCallerTest, AnswerIsStandardUtf8) {
  using namespace std::string_literals;
  // JNI's modified UTF-8 would give C0 80 for the NUL and two three-byte halves for the emoji.
  EXPECT_EQ(caller.callStaticString(kAd, "unicodeAnswer", "()Ljava/lang/String;"),
            "a\0\xC3\xB1\xE2\x9C\x93\xF0\x9F\x98\x80\xEF\xBF\xBDz"s);
}

// The test thread never returns to Java, so a leaked local reference would pile up until the
// VM's checks (TearDown) complain about the frame's capacity.
TEST_F(JniJavaCallerTest, ManyCallsLeaveNoLocalReferencesBehind) {
  for (int i = 0; i < 100; ++i) {
    caller.callStaticVoid(kAd, "bannerAdTop", "()V", {});
    caller.callStaticString(kAd, "bannerHeight", "()Ljava/lang/String;");
    caller.callStaticString(kAd, "throwingString", "()Ljava/lang/String;");
  }
  EXPECT_EQ(takeCalls(kAd).size(), 100 * std::string("bannerAdTop\nbannerHeight\n").size() - 1);
}

TEST_F(JniJavaCallerTest, ThreadUnknownToJavaIsAttachedForTheCall) {
  std::optional<std::string> answer;
  std::thread worker([&] {
    caller.callStaticVoid(kAd, "moreApps", "()V", {});
    answer = caller.callStaticString(kActivity, "Show_Level_call", "(I)Ljava/lang/String;", {3});
  });
  worker.join();
  EXPECT_EQ(takeCalls(kAd), "moreApps");
  EXPECT_EQ(answer, "Level 3");
  EXPECT_TRUE(warnings.empty());
}

TEST(JniJavaCallerWithoutVm, DoesNothing) {
  engine::JniJavaCaller caller(nullptr);
  caller.callStaticVoid(ads::kAdJavaClass, "bannerAdTop", "()V", {});
  EXPECT_EQ(caller.callStaticString(ads::kAdJavaClass, "bannerHeight", "()Ljava/lang/String;"),
            std::nullopt);
}

}  // namespace
