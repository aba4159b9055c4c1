// Starts the converter through its own entry and, once its window is on
// screen, checks that the real X platform shows it, that the log holds the
// five instruction lines and that the form's font shows in its stand-in
// face; prints what it found. Exit 0 when all hold.
#include <QFontInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdio>

#include "form_fonts.h"
#include "program_entry.h"
#include "unit1.h"
#include "unit1_globals.h"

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
    status = (platform == QLatin1String("xcb") && exposed && fiveLines && standIn) ? 0 : 1;
    std::printf("%s\n", status == 0 ? "xcb check passed" : "xcb check FAILED");
    form->close();
  });
  return status;
}
