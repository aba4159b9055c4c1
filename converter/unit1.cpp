// The converter's main window: construction, showing, projection choice, the
// priorities button, the clock and closing.
#include "unit1.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include "active_window_guard.h"
#include "busy_cursor.h"
#include "converter_application.h"
#include "form_fonts.h"
#include "input_habits.h"
#include "platform/kernel.h"
#include "platform/sysutils.h"
#include "priority_settings.h"
#include "regular_file.h"
#include "unit1_globals.h"
#include "unit2.h"

namespace brinvel {
namespace {

// The clock's refresh period.
constexpr int kClockIntervalMs = 1000;

QString ProgramFolder() {
  const std::string exe = QFile::encodeName(Host().ExeName()).toStdString();
  return QFile::decodeName(QByteArray::fromStdString(ExtractFilePath(exe)));
}

}  // namespace

QString FormatClock(const QTime& time) { return time.toString(QStringLiteral("hh:mm:ss")); }

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  SubstituteFormFont();
  setupUi(this);
  // A fixed-size window with the system menu and a minimize button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(size());
  setWindowState(Qt::WindowNoState);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kClockIntervalMs);
  OpenDialog1.DialogKind = FileDialog::Kind::Open;
  OpenDialog1.Filter = QStringLiteral(
      "Lorix формат (*.lxv)|*.lxv|Польский формат (*.mp)|*.mp|"
      "Все поддерживаемые форматы|*.lxv; *.mp");
  OpenDialog1.FilterIndex = 3;
  SaveDialog1.DialogKind = FileDialog::Kind::Save;

  // Handlers run guarded: what they throw goes to the application object
  // here rather than through Qt's own frames. The combo box reports only the
  // operator's choices (activated); setting its index in code runs nothing.
  const auto guarded = [this](void (TForm1::*handler)()) {
    return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
  };
  connect(ComboBox1, &QComboBox::activated, this, guarded(&TForm1::ComboBox1Change));
  connect(Button2, &QPushButton::clicked, this, guarded(&TForm1::Button2Click));
  connect(Button3, &QPushButton::clicked, this, guarded(&TForm1::Button3Click));
  connect(Button4, &QPushButton::clicked, this, guarded(&TForm1::Button4Click));
  connect(Timer1, &QTimer::timeout, this, guarded(&TForm1::Timer1Timer));
  Timer1->start();
  // The projection is chosen on purpose: a wheel turned over the box on the
  // way elsewhere changes nothing.
  WheelOnlyWithFocus(ComboBox1);

  PrioritiesShown = 0;
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Restoring a minimized window is not a new show.
  if (event->spontaneous()) return;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  RunGuarded([this] { FormShow(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
  RunGuarded([this] { FormClose(); });
  event->accept();
}

// The window has no default button: Enter presses the focused button, as
// Space does.
void TForm1::keyPressEvent(QKeyEvent* event) {
  if (PressFocusedButtonOnEnter(this, event)) return;
  QWidget::keyPressEvent(event);
}

void TForm1::Log(const QString& line) { Memo1->appendPlainText(line); }

void TForm1::FormShow() {
  Memo1->clear();
  Button2->setEnabled(false);
  Button3->setEnabled(false);
  ComboBox1->setEnabled(false);
  RadioButton1->setEnabled(false);
  Button4->setEnabled(false);
  const QString folder = ProgramFolder();
  OpenDialog1.InitialDir = folder;
  SaveDialog1.InitialDir = folder;
  Label1->setText(FormatClock(Host().CurrentTime()));
  BindLibrary();
  if (LibraryHandle == nullptr) {
    Log(QStringLiteral("Неверно указан путь к векторному компоненту."));
    return;
  }
  Log(QStringLiteral("Векторный компонент открыт. Откройте карту."));
  Log(QStringLiteral("1. Выберете проекцию и приоритеты для *.mp."));
  Log(QStringLiteral("2. Откройте карту."));
  Log(QStringLiteral("3. Выберете способ конвертирования карты."));
  Log(QStringLiteral("4. Сохраните карту."));
  Button2->setEnabled(true);
  ComboBox1->setEnabled(true);
  Brinvel.SetGetTypeProjections(&LibraryProjection, 0);
  Button4->setEnabled(true);
  if (LoadPriorities()) {
    PushPriorities();
  } else {
    Log(QStringLiteral("*.ini файл не найден."));
  }
}

void TForm1::BindLibrary() {
  if (LibraryHandle != nullptr) return;  // bound by an earlier show
  const std::string path =
      QFile::encodeName(ProgramFolder()).toStdString() + kLibraryFileName;
  // Anything but a regular file there is as good as missing: loading a pipe
  // would wait for a writer with no window on screen.
  if (!IsRegularFile(path)) return;
  HMODULE library = LoadLibraryA(path.c_str());
  if (library == nullptr) return;
  // A library without one of the six entry points is as good as missing:
  // calling a null entry point would crash.
  if (!BindEntryPoints(library, Brinvel)) {
    FreeLibrary(library);
    return;
  }
  LibraryHandle = library;
}

void TForm1::ComboBox1Change() {
  if (LibraryHandle == nullptr) return;
  uint8_t projection = static_cast<uint8_t>(ComboBox1->currentIndex());
  if (Brinvel.SetGetTypeProjections(&projection, 1)) {
    switch (projection) {
      case 0: Log(QStringLiteral("Установлена обычная проекция")); break;
      case 1: Log(QStringLiteral("Установлена проекция Меркатора")); break;
      default: Log(QStringLiteral("Установлена неизвестная проекция")); break;
    }
  } else {
    Log(QStringLiteral("Проекция не установлена"));
  }
  // A map can be saved only while the box shows the projection that the
  // library had when the map was opened.
  if (projection != LibraryProjection) {
    Button3->setEnabled(false);
  } else if (MapOpened == 1) {
    Button3->setEnabled(true);
  }
}

void TForm1::Button4Click() {
  // The dialog belongs to this window. Without an owner, window managers
  // take it for a window of its own, which some let the operator minimise,
  // leaving this window blocked with no dialog in sight.
  Form2->winId();
  Form2->windowHandle()->setTransientParent(windowHandle());
  ActiveWindowGuard activation;
  Form2->exec();
}

void TForm1::Timer1Timer() {
  Label1->setText(FormatClock(Host().CurrentTime()));
  Timer1->setInterval(kClockIntervalMs);
}

void TForm1::FormClose() {
  if (LibraryHandle == nullptr) return;
  WhileBusy(this, [] { return Brinvel.CloseMapHandle(MapHandle); });
  FreeLibrary(LibraryHandle);
  MapHandle = nullptr;
  LibraryHandle = nullptr;
  Brinvel = BrinvelEntryPoints{};
  if (PrioritiesShown != 1) return;
  // Priorities changed in this run are lost when the file cannot be
  // written, and those of earlier runs too when the file is left damaged:
  // the operator is told which while the window is still there.
  const WriteResult saved = SavePriorities();
  if (saved == WriteResult::kWritten) return;
  const QString lost = saved == WriteResult::kDamaged
                           ? QStringLiteral("Файл повреждён: прежние приоритеты утеряны, "
                                            "изменённые не сохранены.")
                           : QStringLiteral("Изменённые приоритеты не сохранены.");
  Host().MessageBox(this,
                    QStringLiteral("Не удалось записать файл приоритетов\n%1\n%2")
                        .arg(QFile::decodeName(QByteArray::fromStdString(SettingsFilePath())),
                             lost),
                    QStringLiteral("Ошибка"), MB_OK | MB_ICONERROR);
}

}  // namespace brinvel
