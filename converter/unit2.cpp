// The priorities dialog: filling the lists from the library, selecting a row,
// setting a priority and the digit-only priority edits.
#include "unit2.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTabBar>

#include "converter_application.h"
#include "exceptions.h"
#include "form_fonts.h"
#include "input_habits.h"
#include "priority_settings.h"
#include "str_to_int.h"
#include "type_tables.h"
#include "unit1_globals.h"

namespace brinvel {
namespace {

// Widths of the lists' columns: code, name, priority.
constexpr int kColumnWidths[] = {50, 220, 80};
constexpr char16_t kBackspace = 8;

// Whether the key types its text into a line edit, as the edit itself judges
// it: a key without text (arrows, Home, End) types nothing, nor does a
// control character (Backspace, Delete, Tab, Enter, Escape, and the Ctrl+A
// that some platforms send as 0x01). Ctrl alone or with Shift makes a
// shortcut (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z), which the edit acts on
// and never types; Ctrl with Alt is AltGr on some keyboards and types.
bool TypesText(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.isEmpty() || text.at(0).category() == QChar::Other_Control) return false;
  const Qt::KeyboardModifiers held =
      key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  return held != Qt::ControlModifier && held != (Qt::ControlModifier | Qt::ShiftModifier);
}

int32_t LibraryPriority(int32_t code, uint8_t kind) {
  int32_t priority = 0;
  if (!Brinvel.PrioritySetGet(code, &priority, kind, 0)) priority = 0;
  return priority;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  SubstituteFormFont();
  setupUi(this);
  // The dialog's only border icon is the system menu with its close box: the
  // window hints ask for no minimise and no maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(size());
  setWindowTitle(QStringLiteral("Приоритеты"));

  connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button1Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button3Click(); }); });
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  // Turning the wheel over the tabs does not flip them unless they have the
  // focus.
  WheelOnlyWithFocus(PageControl1->tabBar());
  WatchSelection(ListView1, &TForm2::ListView1SelectItem);
  WatchSelection(ListView2, &TForm2::ListView2SelectItem);
  for (QLineEdit* edit : {Edit2, Edit4}) {
    edit->installEventFilter(this);
    // Text composed by an input method would pass by the key filter.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  }
}

// The handler runs for every row whose selection changes: first for the rows
// that lose it, then for the row that gains it.
void TForm2::WatchSelection(QTreeWidget* list, void (TForm2::*handler)(QTreeWidgetItem*)) {
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this, list, handler](const QItemSelection& selected, const QItemSelection& deselected) {
            for (const QModelIndex& index : deselected.indexes()) {
              if (index.column() == 0) (this->*handler)(list->topLevelItem(index.row()));
            }
            for (const QModelIndex& index : selected.indexes()) {
              if (index.column() == 0) (this->*handler)(list->topLevelItem(index.row()));
            }
          });
}

TForm2::TypeTab TForm2::LinesTab() {
  return {ListView1, Edit1, Edit2, Button1, LineTypeTable, LineTypeCount, 0};
}

TForm2::TypeTab TForm2::PolygonsTab() {
  return {ListView2, Edit3, Edit4, Button3, PolygonTypeTable, PolygonTypeCount, 1};
}

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // a restore, not a new show
  RunGuarded([this] { FormShow(); });
}

// The dialog has no default button: Enter presses the button that has the
// focus and nothing else, so an Enter in a list sets no priority.
void TForm2::keyPressEvent(QKeyEvent* event) {
  if (PressFocusedButtonOnEnter(this, event)) return;
  QDialog::keyPressEvent(event);
}

void TForm2::PrepareList(QTreeWidget* list) {
  list->header()->setStretchLastSection(false);
  for (int column = 0; column < 3; ++column) list->setColumnWidth(column, kColumnWidths[column]);
  list->clear();
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void TForm2::FormShow() {
  PrepareList(ListView1);
  PrepareList(ListView2);
  if (LibraryHandle == nullptr) return;
  if (PrioritiesShown == 0) {
    if (LoadPriorities()) PushPriorities();
    PrioritiesShown = 1;
  }
  FillTab(LinesTab());
  FillTab(PolygonsTab());
}

void TForm2::FillTab(const TypeTab& tab) {
  tab.codeEdit->setText(IntToStr(tab.table[0].Code));
  tab.priorityEdit->setText(IntToStr(LibraryPriority(tab.table[0].Code, tab.kind)));
  // Every row but the catch-all, with the library's priority, which the
  // table takes over.
  for (int32_t i = 0; i < tab.count - 1; ++i) {
    TypePriority& row = tab.table[i];
    row.Priority = LibraryPriority(row.Code, tab.kind);
    auto* item = new QTreeWidgetItem(tab.list);
    item->setText(0, QString::asprintf("0x%x", static_cast<unsigned>(row.Code)));
    item->setText(1, QString::fromUtf8(row.Name));
    item->setText(2, QString::asprintf("%d", row.Priority));
  }
  tab.list->setCurrentItem(tab.list->topLevelItem(0));
  tab.setButton->setEnabled(false);
  tab.priorityEdit->setEnabled(false);
}

void TForm2::SelectItem(const TypeTab& tab, QTreeWidgetItem* item) {
  if (tab.list->selectedItems().isEmpty() || item == nullptr) {
    tab.setButton->setEnabled(false);
    tab.priorityEdit->setEnabled(false);
    return;
  }
  tab.setButton->setEnabled(true);
  tab.priorityEdit->setEnabled(true);
  tab.codeEdit->setText(item->text(0));
  tab.priorityEdit->setText(item->text(2));
}

void TForm2::ListView1SelectItem(QTreeWidgetItem* item) { SelectItem(LinesTab(), item); }
void TForm2::ListView2SelectItem(QTreeWidgetItem* item) { SelectItem(PolygonsTab(), item); }

void TForm2::SetPriority(const TypeTab& tab) {
  int32_t priority = StrToInt(tab.priorityEdit->text());
  const int32_t code = StrToInt(tab.codeEdit->text());
  if (!Brinvel.PrioritySetGet(code, &priority, tab.kind, 1)) return;
  // The list holds every table row but the catch-all, in table order; with
  // no row selected there is no table row to change.
  const QList<QTreeWidgetItem*> selected = tab.list->selectedItems();
  if (selected.isEmpty()) return;
  const int row = tab.list->indexOfTopLevelItem(selected.first());
  if (row < 0 || row >= tab.count - 1) return;
  tab.table[row].Priority = priority;
  selected.first()->setText(2, IntToStr(priority));
}

void TForm2::Button1Click() { SetPriority(LinesTab()); }
void TForm2::Button3Click() { SetPriority(PolygonsTab()); }
void TForm2::Button2Click() { close(); }

void TForm2::Edit2KeyPress(char16_t& key) {
  if ((key < u'0' || key > u'9') && key != kBackspace) Abort();
}

void TForm2::Edit4KeyPress(char16_t& key) {
  if ((key < u'0' || key > u'9') && key != kBackspace) Abort();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || (watched != Edit2 && watched != Edit4)) {
    return QDialog::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  if (!TypesText(*key)) return false;
  // Every character of the text must pass; a key that carries several
  // (composed or compressed key presses) is dropped whole otherwise.
  const QString text = key->text();
  const bool passed = RunGuarded([&] {
    for (QChar c : text) {
      char16_t typed = c.unicode();
      if (watched == Edit2) {
        Edit2KeyPress(typed);
      } else {
        Edit4KeyPress(typed);
      }
    }
  });
  return !passed;  // an aborted key is consumed
}

}  // namespace brinvel
