// The converter's main window TForm1: library binding, projection choice,
// open and save of one map at a time, the information log and the clock.
#pragma once

#include <QTime>
#include <QTimer>
#include <QWidget>

#include "host_services.h"
#include "ui_TFORM1.h"



namespace brinvel {

// The clock label's text: "hh:mm:ss", hours 00 to 23.
QString FormatClock(const QTime& time);

class TForm1 : public QWidget, public Ui_TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // Non-visual components of the window.
  QTimer* Timer1;
  FileDialog OpenDialog1;
  FileDialog SaveDialog1;

 public slots:
  void FormShow();
  void FormClose();
  void ComboBox1Change();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Timer1Timer();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Appends one line at the end of the information log.
  void Log(const QString& line);
  void BindLibrary();
};

}  // namespace brinvel
