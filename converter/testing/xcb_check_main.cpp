// Starts the converter through its own entry and, once its window is on
// screen, checks that the real X platform shows it, that the log holds the
// five instruction lines and that the form's font shows in its stand-in
// face; then opens the priorities dialog and checks what it asks of the
// window manager: owned by the main window, no minimise and no maximise.
// Prints what it found. Exit 0 when all hold.
#include <xcb/xcb.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "form_fonts.h"
#include "program_entry.h"
#include "unit1.h"
#include "unit1_globals.h"
#include "unit2.h"

namespace {

// Bits of the window manager hints that Qt sets (_MOTIF_WM_HINTS): which
// fields are given, and the minimise and maximise function and button.
constexpr uint32_t kHintsFunctions = 1, kHintsDecorations = 2;
constexpr uint32_t kFunctionAll = 1, kFunctionMinimize = 8, kFunctionMaximize = 16;
constexpr uint32_t kDecorationAll = 1, kDecorationMinimize = 32, kDecorationMaximize = 64;

// The 32-bit words of a window's property; empty when it has none.
std::vector<uint32_t> WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                                     const char* name) {
  std::vector<uint32_t> words;
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(strlen(name)), name),
      nullptr);
  if (atom == nullptr) return words;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 16),
      nullptr);
  if (reply != nullptr && reply->format == 32) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    words.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  std::free(atom);
  return words;
}

// What the priorities dialog asks of the window manager, as printed lines;
// true when it is owned by the main window and asks for no minimise and no
// maximise.
bool CheckDialogHints() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return false;
  xcb_connection_t* connection = x11->connection();
  const auto dialog = static_cast<xcb_window_t>(brinvel::Form2->winId());
  const auto owner = static_cast<xcb_window_t>(brinvel::Form1->winId());
  const std::vector<uint32_t> transientFor =
      WindowProperty(connection, dialog, "WM_TRANSIENT_FOR");
  const std::vector<uint32_t> hints = WindowProperty(connection, dialog, "_MOTIF_WM_HINTS");
  const bool owned = transientFor.size() == 1 && transientFor[0] == owner;
  bool noMinMax = false;
  if (hints.size() >= 3) {
    std::printf("dialog hints: flags %#x functions %#x decorations %#x\n", hints[0], hints[1],
                hints[2]);
    const bool functions = (hints[0] & kHintsFunctions) && !(hints[1] & kFunctionAll) &&
                           !(hints[1] & (kFunctionMinimize | kFunctionMaximize));
    const bool decorations = (hints[0] & kHintsDecorations) && !(hints[2] & kDecorationAll) &&
                             !(hints[2] & (kDecorationMinimize | kDecorationMaximize));
    noMinMax = functions && decorations;
  }
  std::printf("dialog owned by the main window: %d\ndialog without minimise and maximise: %d\n",
              owned ? 1 : 0, noMinMax ? 1 : 0);
  return owned && noMinMax;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 1;
  brinvel::RunTolvane(argc, argv, [&status] {
    brinvel::TForm1* form = brinvel::Form1;
    const bool exposed = QTest::qWaitForWindowExposed(form, 20000);
    const QString platform = QGuiApplication::platformName();
    const QStringList lines = form->Memo1->toPlainText().split(QLatin1Char('\n'));
    const QString face = QFontInfo(form->font()).family();
    std::printf("platform: %s\nexposed: %d\nface: %s\n", qPrintable(platform), exposed ? 1 : 0,
                qPrintable(face));
    for (const QString& line : lines) std::printf("log: %s\n", line.toUtf8().constData());
    const QStringList expected = {
        QStringLiteral("Векторный компонент открыт. Откройте карту."),
        QStringLiteral("1. Выберете проекцию и приоритеты для *.mp."),
        QStringLiteral("2. Откройте карту."),
        QStringLiteral("3. Выберете способ конвертирования карты."),
        QStringLiteral("4. Сохраните карту.")};
    const bool fiveLines = lines.mid(0, 5) == expected;
    const bool standIn = face == QLatin1String(brinvel::kFormFontStandIn);
    bool dialogHints = false;
    QTimer::singleShot(0, brinvel::Form2, [&dialogHints] {
      dialogHints = QTest::qWaitForWindowExposed(brinvel::Form2, 20000) && CheckDialogHints();
      brinvel::Form2->close();
    });
    form->Button4Click();  // the priorities dialog, modal until the check closes it
    status = (platform == QLatin1String("xcb") && exposed && fiveLines && standIn && dialogHints)
                 ? 0
                 : 1;
    std::printf("%s\n", status == 0 ? "xcb check passed" : "xcb check FAILED");
    form->close();
  });
  return status;
}
