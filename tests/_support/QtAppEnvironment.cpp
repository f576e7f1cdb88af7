// Fonts, images and painting need a QGuiApplication; one serves the whole test program.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace {
class QtAppEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "quillora_tests";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QGuiApplication> app_;
};
const auto* env = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
}  // namespace
