// The services the converter takes from the desktop: the program's own path,
// the clock, the file dialogs and the message boxes. Tests install their own
// to drive every road headless. Once a dialog or box has closed, the window
// that was active before it is active again.
#pragma once

#include <QString>
#include <QTime>

class QWidget;

namespace brinvel {

// Message box flags of the platform, as the handlers pass them, and the
// answers that a box returns.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_TYPEMASK = 0x0F;  // the buttons
constexpr unsigned MB_ICONMASK = 0xF0;  // the icon
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// What an open or save dialog is set up with and what it hands back.
// Filter is "description|patterns|description|patterns..."; FilterIndex is
// 1-based; DefaultExt (without dot) is appended to a name typed without one.
// WrittenExt (with its dot), when set, is the extension that the caller
// writes the chosen file with in place of the name's own: the save dialog
// asks before replacing that file rather than the one named.
struct FileDialog {
  enum class Kind { Open, Save };
  Kind DialogKind = Kind::Open;
  QString Filter;
  int FilterIndex = 1;
  QString DefaultExt;
  QString FileName;
  QString InitialDir;
  QString WrittenExt;
};

class HostServices {
 public:
  virtual ~HostServices();
  // Full path of the program's executable.
  virtual QString ExeName() const;
  virtual QTime CurrentTime() const;
  // Runs the dialog modally; true with FileName set when a file was chosen.
  virtual bool Execute(FileDialog& dialog, QWidget* parent);
  // The application's message box: an OK button, or Yes and No with MB_YESNO
  // (No the default with MB_DEFBUTTON2); MB_ICONERROR or MB_ICONWARNING adds
  // the icon. Returns the button pressed: IDOK, IDYES or IDNO (also when the
  // question is closed without an answer).
  virtual int MessageBox(QWidget* parent, const QString& text, const QString& caption,
                         unsigned flags);
  // The application object's report of an exception that reached it.
  virtual void ShowException(const QString& message);
};

// The services in force; the desktop's own until a test installs others.
HostServices& Host();
// Installs services (null: the desktop's own again); returns the previous ones.
HostServices* SetHost(HostServices* services);

}  // namespace brinvel
