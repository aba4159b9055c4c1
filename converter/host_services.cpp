// The desktop's own services: the executable's path, the system clock, Qt's
// file dialogs and message boxes.
#include "host_services.h"

#include <QApplication>
#include <QMessageBox>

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

void HostServices::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                              unsigned flags) {
  QMessageBox box((flags & MB_ICONERROR) ? QMessageBox::Critical : QMessageBox::NoIcon, caption,
                  text, QMessageBox::Ok, parent);
  box.exec();
}

void HostServices::ShowException(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message,
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

HostServices& Host() { return installed ? *installed : DesktopServices(); }

HostServices* SetHost(HostServices* services) {
  HostServices* previous = installed;
  installed = services;
  return previous;
}

}  // namespace brinvel
