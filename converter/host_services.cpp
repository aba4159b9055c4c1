// The desktop's own services: the executable's path, the system clock, Qt's
// file dialogs and message boxes.
#include "host_services.h"

#include <QApplication>
#include <QMessageBox>

#include "active_window_guard.h"
#include "file_dialogs.h"

namespace brinvel {
namespace {

HostServices& DesktopServices() {
  static HostServices services;
  return services;
}

HostServices* installed = nullptr;

}  // namespace

HostServices::~HostServices() = default;

QString HostServices::ExeName() const { return QCoreApplication::applicationFilePath(); }

QTime HostServices::CurrentTime() const { return QTime::currentTime(); }

bool HostServices::Execute(FileDialog& dialog, QWidget* parent) {
  return ExecuteFileDialog(dialog, parent);
}

int HostServices::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                             unsigned flags) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // The icon bits are compared for equality, not tested bit by bit: MB_ICONWARNING is 0x30, and
  // 0x30 & MB_ICONERROR (0x10) is nonzero, so a bit test would give a warning the error icon.
  if ((flags & MB_ICONMASK) == MB_ICONERROR) icon = QMessageBox::Critical;
  if ((flags & MB_ICONMASK) == MB_ICONWARNING) icon = QMessageBox::Warning;
  // Only MB_YESNO makes a question; any other button bits get a single OK.
  const bool question = (flags & MB_TYPEMASK) == MB_YESNO;
  // Declared before the box, so it is destroyed only after the box is gone.
  ActiveWindowGuard activation;
  QMessageBox box(icon, caption, text,
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
  if (question) {
    box.setDefaultButton((flags & MB_DEFBUTTON2) ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
  }
  const int pressed = box.exec();
  if (!question) return IDOK;
  // Any result other than Yes, including a box closed without an answer, becomes IDNO.
  return pressed == QMessageBox::Yes ? IDYES : IDNO;
}

void HostServices::ShowException(const QString& message) {
  ActiveWindowGuard activation;
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message,
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

HostServices& Host() { return installed ? *installed : DesktopServices(); }

// Returning the previous services lets a test put them back when it ends.
HostServices* SetHost(HostServices* services) {
  HostServices* previous = installed;
  installed = services;
  return previous;
}

}  // namespace brinvel
