// Tests of the window's own widgets need a QApplication (offscreen); one serves the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {
class QtWidgetsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "quillora_widget_tests";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QApplication> app_;
};
const auto* env = ::testing::AddGlobalTestEnvironment(new QtWidgetsEnvironment);
}  // namespace
