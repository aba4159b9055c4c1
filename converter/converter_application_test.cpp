// The application object: Russian standard texts, and exceptions of
// handlers shown or, for the silent abort, dropped.
#include "converter_application.h"

#include <QCoreApplication>
#include <QEvent>

#include "converter_test_support.h"
#include "exceptions.h"

namespace brinvel {
namespace {

using ApplicationTest = ConverterTest;

TEST_F(ApplicationTest, HandlersExceptionsAreShownAndTheSilentAbortIsDropped) {
  const struct {
    std::function<void()> body;
    bool reported;
    const char* message;
  } cases[] = {
      {[] { Abort(); }, false, ""},
      {[] { throw EConvertError("'x' is not a valid integer value"); }, true,
       "'x' is not a valid integer value"},
      {[] { throw std::runtime_error("disk full"); }, true, "disk full"},
      {[] { throw 42; }, true, ""},  // not an exception class: an empty message
  };
  for (const auto& c : cases) {
    host_.exceptions.clear();
    EXPECT_FALSE(RunGuarded(c.body));
    EXPECT_EQ(host_.exceptions.size(), c.reported ? 1 : 0) << c.message;
    if (c.reported) {
      EXPECT_EQ(host_.exceptions[0], QString::fromUtf8(c.message));
    }
  }
  EXPECT_TRUE(RunGuarded([] {}));
}

// An object whose event handler throws, as a handler of the class library can.
class ThrowingObject : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw Exception("handler failed");
    return QObject::event(e);
  }
};

TEST_F(ApplicationTest, AnExceptionThatReachesTheApplicationObjectIsShownAndLoopGoesOn) {
  ThrowingObject object;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
  EXPECT_EQ(host_.exceptions, QStringList{QStringLiteral("handler failed")});
}

TEST_F(ApplicationTest, InitializeLoadsQtsRussianTextsAndTheBeep) {
  auto* application = static_cast<ConverterApplication*>(QCoreApplication::instance());
  application->Initialize();
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"),
            QStringLiteral("&Имя файла:"));
  // Initialize installed its own beep; the fixture puts its counter back.
  EXPECT_TRUE(platform::SetBeepHandler(nullptr) != nullptr);
}

}  // namespace
}  // namespace brinvel
