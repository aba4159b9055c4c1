// The priorities dialog TForm2: the line and polygon types with their
// drawing priorities as the library holds them, and setting one.
#pragma once

#include <QDialog>

#include "ui_TFORM2.h"

class QKeyEvent;
class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;
class QPushButton;

namespace brinvel {

struct TypePriority;

class TForm2 : public QDialog, public Ui_TForm2 {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

 public slots:
  void FormShow();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void ListView1SelectItem(QTreeWidgetItem* item);
  void ListView2SelectItem(QTreeWidgetItem* item);
  // Raise EAbort for a typed character other than a digit or Backspace, so
  // that the edit never sees it. Editing keys and shortcuts do not come here.
  void Edit2KeyPress(char16_t& key);
  void Edit4KeyPress(char16_t& key);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One tab: its list, code edit, priority edit, set button and table.
  struct TypeTab {
    QTreeWidget* list;
    QLineEdit* codeEdit;
    QLineEdit* priorityEdit;
    QPushButton* setButton;
    TypePriority* table;
    int32_t count;
    uint8_t kind;
  };
  TypeTab LinesTab();
  TypeTab PolygonsTab();
  static void PrepareList(QTreeWidget* list);
  static void FillTab(const TypeTab& tab);
  static void SelectItem(const TypeTab& tab, QTreeWidgetItem* item);
  static void SetPriority(const TypeTab& tab);
  void WatchSelection(QTreeWidget* list, void (TForm2::*handler)(QTreeWidgetItem*));
};

}  // namespace brinvel
