// The services the converter takes from the desktop: the program's own path,
// the clock, the file dialogs and the message boxes. Tests install their own
// to drive every road headless.
#pragma once

#include <QString>
#include <QTime>

class QWidget;

namespace brinvel {

// Message box flags of the platform, as the handlers pass them.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_ICONERROR = 0x10;

// What an open or save dialog is set up with and what it hands back.
// Filter is "description|patterns|description|patterns..."; FilterIndex is
// 1-based; DefaultExt (without dot) is appended to a name typed without one.
struct FileDialog {
  enum class Kind { Open, Save };
  Kind DialogKind = Kind::Open;
  QString Filter;
  int FilterIndex = 1;
  QString DefaultExt;
  QString FileName;
  QString InitialDir;
};

class HostServices {
 public:
  virtual ~HostServices();
  // Full path of the program's executable.
  virtual QString ExeName() const;
  virtual QTime CurrentTime() const;
  // Runs the dialog modally; true with FileName set when a file was chosen.
  virtual bool Execute(FileDialog& dialog, QWidget* parent);
  // The application's message box (OK button; MB_ICONERROR adds the icon).
  virtual void MessageBox(QWidget* parent, const QString& text, const QString& caption,
                          unsigned flags);
  // The application object's report of an exception that reached it.
  virtual void ShowException(const QString& message);
};

// The services in force; the desktop's own until a test installs others.
HostServices& Host();
// Installs services (null: the desktop's own again); returns the previous ones.
HostServices* SetHost(HostServices* services);

}  // namespace brinvel
