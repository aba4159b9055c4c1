// Shared pieces of the converter's tests.
#include "converter_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QPlainTextEdit>
#include <chrono>

#include "unit1.h"
#include "unit1_globals.h"
#include "unit2.h"

namespace brinvel {

// Every dialog is recorded first, also when desktopDialogs hands it to the real one. Otherwise the
// next scripted answer is consumed: nullopt reports a cancel, a string becomes FileName. An empty
// queue fails the test and reports a cancel.
bool ScriptedHost::Execute(FileDialog& dialog, QWidget* parent) {
  dialogs.push_back(dialog);
  if (desktopDialogs) return HostServices::Execute(dialog, parent);
  if (answers.empty()) {
    ADD_FAILURE() << "a file dialog ran with no answer scripted";
    return false;
  }
  const std::optional<QString> answer = answers.front();
  answers.pop_front();
  if (!answer) return false;
  dialog.FileName = *answer;
  return true;
}

// Only MB_YESNO boxes take a scripted answer; any other box returns IDOK at once. An unscripted
// question fails the test and answers IDNO.
int ScriptedHost::MessageBox(QWidget*, const QString& text, const QString& caption,
                             unsigned flags) {
  boxes.push_back({text, caption, flags});
  if (onReport) onReport(text);
  if (QGuiApplication::overrideCursor() != nullptr) ++reportsUnderBusyCursor;
  if ((flags & MB_TYPEMASK) != MB_YESNO) return IDOK;
  if (questionAnswers.empty()) {
    ADD_FAILURE() << "a question was asked with no answer scripted: " << text.toStdString();
    return IDNO;
  }
  const int answer = questionAnswers.front();
  questionAnswers.pop_front();
  return answer;
}

void TypeFileName(QFileDialog* box, const QString& name) {
  auto* edit = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  // Typed into the focused edit: the dialog then drops a list selection
  // that an earlier name made.
  box->activateWindow();
  // The dialog must be the active window before the edit takes the focus and the key click.
  ASSERT_TRUE(QTest::qWaitForWindowActive(box));
  edit->setFocus();
  edit->setText(name);
  QTest::keyClick(edit, Qt::Key_Return);
}

QuestionAnswerer::QuestionAnswerer(QMessageBox::StandardButton answer) {
  timer_.setInterval(10);
  // Polls every 10 ms for a visible modal message box, records its caption, text, button texts and
  // default button, then clicks the button asked for, or else the box's first one.
  QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    Question seen{box->windowTitle(), box->text(), {}, {}};
    for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
    if (box->defaultButton() != nullptr) seen.defaultButton = box->defaultButton()->text();
    questions.push_back(seen);
    QAbstractButton* button = box->button(answer);
    if (button == nullptr) button = box->buttons().value(0);
    button->click();
  });
  timer_.start();
}

// Counted under an override cursor the same way as MessageBox does, so both kinds of report are
// checked alike.
void ScriptedHost::ShowException(const QString& message) {
  exceptions << message;
  if (onReport) onReport(message);
  if (QGuiApplication::overrideCursor() != nullptr) ++reportsUnderBusyCursor;
}

// SIGPIPE is ignored before the watcher starts. Each wait that times out before done_ sets
// released_ and opens the pipe read-write without blocking, which completes an open waiting at
// either end.
PipeWatch::PipeWatch(const QString& path) : path_(QFile::encodeName(path).toStdString()) {
  EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << path_;
  previousSigpipe_ = std::signal(SIGPIPE, SIG_IGN);
  watcher_ = std::thread([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    auto patience = std::chrono::seconds(5);
    while (!finished_.wait_for(lock, patience, [this] { return done_; })) {
      released_ = true;
      // Read and write at once: this releases a reader and a writer alike.
      const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      patience = std::chrono::seconds(1);  // the next open may wait as well
    }
  });
}

PipeWatch::~PipeWatch() {
  Released();
  std::signal(SIGPIPE, previousSigpipe_);
}

// done_ is set under the mutex before the notify, so the watcher's predicate sees it even between
// waits; released_ is read only after the join, when the thread no longer runs.
bool PipeWatch::Released() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  finished_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  return released_;
}

// Only the soft limit is lowered; the hard limit stays. SIGXFSZ is ignored so that a write past
// the limit fails with EFBIG instead of ending the test program.
FileSizeLimit::FileSizeLimit(size_t bytes) {
  EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_), 0);
  struct rlimit limit = previous_;
  limit.rlim_cur = bytes;
  EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &previous_);
  std::signal(SIGXFSZ, previousSignal_);
}

// Kind 0 keys line codes and kind 1 polygon codes, each mapped to the low byte of its Priority.
void KnowTableCodes(FakeBrinvelState& fake) {
  for (int32_t i = 0; i < LineTypeCount - 1; ++i) {
    fake.priorities[{0, LineTypeTable[i].Code}] = LineTypeTable[i].Priority & 0xFF;
  }
  for (int32_t i = 0; i < PolygonTypeCount - 1; ++i) {
    fake.priorities[{1, PolygonTypeTable[i].Code}] = PolygonTypeTable[i].Priority & 0xFF;
  }
}

// The tables are copied and the globals cleared before anything runs, so every test starts from
// the same state; the library's state is reset and given the table codes.
void ConverterTest::SetUp() {
  ASSERT_TRUE(folder_.isValid());
  host_.exeName = ProgramFolder() + QStringLiteral("Tolvane");
  previousHost_ = SetHost(&host_);
  previousBeep_ = platform::SetBeepHandler(
      [this](uint32_t frequency, uint32_t ms) { beeps_.emplace_back(frequency, ms); });
  savedLines_.assign(LineTypeTable, LineTypeTable + LineTypeCount);
  savedPolygons_.assign(PolygonTypeTable, PolygonTypeTable + PolygonTypeCount);
  LibraryHandle = nullptr;
  MapHandle = nullptr;
  LibraryProjection = MapOpened = MapProjection = PrioritiesShown = 0;
  Brinvel = BrinvelEntryPoints{};
  // The test keeps its own reference to the stand-in, so that its record
  // outlives the converter's FreeLibrary.
  fakeModule_ = LoadLibraryA(FAKE_BRINVEL_PATH);
  ASSERT_NE(fakeModule_, nullptr);
  fake_ = reinterpret_cast<FakeBrinvelState* (*)()>(
      GetProcAddress(fakeModule_, "FakeBrinvelControl"))();
  fake_->Reset();
  KnowTableCodes(*fake_);
}

// onCall is dropped first; the windows are freed before the tables are restored and the module
// released, and the previous host is put back last.
void ConverterTest::TearDown() {
  if (fake_) fake_->onCall = nullptr;  // it may hold the finished test's locals
  if (form1_ && form1_->isVisible()) form1_->close();
  form2_.reset();
  form1_.reset();
  Form1 = nullptr;
  Form2 = nullptr;
  std::copy(savedLines_.begin(), savedLines_.end(), LineTypeTable);
  std::copy(savedPolygons_.begin(), savedPolygons_.end(), PolygonTypeTable);
  if (fakeModule_) FreeLibrary(fakeModule_);
  platform::SetBeepHandler(previousBeep_);
  SetHost(previousHost_);
}

// QFile::link does not replace an existing name, so this works once per test folder.
void ConverterTest::InstallLibrary(Library library) {
  const char* target = nullptr;
  switch (library) {
    case Library::None: return;
    case Library::Fake: target = FAKE_BRINVEL_PATH; break;
    case Library::FakeWithoutSave: target = FAKE_BRINVEL_WITHOUT_SAVE_PATH; break;
    case Library::Real: target = REAL_BRINVEL_PATH; break;
  }
  // A link, so that the converter and the test load the very same file.
  ASSERT_TRUE(QFile::link(QString::fromUtf8(target), ProgramFolder() + "libBrinvel.so"));
}

void ConverterTest::ShowMainWindow() {
  form1_ = std::make_unique<TForm1>();
  Form1 = form1_.get();
  form2_ = std::make_unique<TForm2>();
  Form2 = form2_.get();
  form1_->show();
}

void ConverterTest::CloseMainWindow() { form1_->close(); }

// An empty memo gives no lines instead of the one empty line that split would return.
QStringList ConverterTest::LogLines() const {
  const QString text = form1_->Memo1->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void ConverterTest::WriteSettings(const QByteArray& bytes) const {
  QFile f(SettingsFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A missing or unreadable file reads as empty bytes.
QByteArray ConverterTest::ReadSettings() const {
  QFile f(SettingsFile());
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Only an override cursor of the wait shape counts; any other shape gives false.
bool BusyCursorShown() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

}  // namespace brinvel
