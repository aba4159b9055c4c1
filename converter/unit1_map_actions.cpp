// The main window's open and save of a map through the library.
#include <QFile>

#include <array>

#include "busy_cursor.h"
#include "minimize_name.h"
#include "platform/kernel.h"
#include "platform/sysutils.h"
#include "unit1.h"
#include "unit1_globals.h"

namespace brinvel {
namespace {

// Texts the library hands back are at most 1023 characters and a zero.
constexpr size_t kLibraryTextSize = 1024;
// Label3 shows the open map's path shortened to this width in its own font.
constexpr int kPathLabelWidth = 250;
// The beep that confirms a successful open or save.
constexpr uint32_t kBeepFrequency = 500;
constexpr uint32_t kBeepMilliseconds = 50;

const QString kError = QStringLiteral("Ошибка");
// The extension of the library's own format; a save writes it whatever the
// extension of the name given.
constexpr char kVectorExt[] = ".lxv";

QString ProjectionName(uint8_t projection) {
  switch (projection) {
    case 0: return QStringLiteral("Обычная проекция");
    case 1: return QStringLiteral("Проекция Меркатора");
    default: return QStringLiteral("Неизвестная проекция");
  }
}

// Path helpers of the platform on Qt texts, through the file system's bytes.
std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString Text(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

void TForm1::Button2Click() {
  if (LibraryHandle == nullptr) return;
  if (!Host().Execute(OpenDialog1, this)) return;
  const bool released = WhileBusy(this, [] { return Brinvel.CloseMapHandle(MapHandle); });
  // Forgotten at once, so that an open that fails by an exception leaves no
  // released map to be closed or saved again.
  MapHandle = nullptr;
  if (released) Log(QStringLiteral("Предыдущая карта удалена."));

  uint8_t chosen = static_cast<uint8_t>(ComboBox1->currentIndex());
  if (Brinvel.SetGetTypeProjections(&chosen, 1)) Log(QStringLiteral("Проекция установлена"));

  const std::string path = Bytes(OpenDialog1.FileName);
  std::array<char, kLibraryTextSize> name{};
  std::array<char, kLibraryTextSize> copyright{};
  double west = 0, south = 0, east = 0, north = 0;
  int32_t lowestLevel = 0, highestLevel = 0;
  MapHandle = WhileBusy(this, [&] {
    return Brinvel.CreateMap(path.c_str(), name.data(), copyright.data(), &west, &south, &east,
                             &north, &lowestLevel, &highestLevel, &MapProjection);
  });
  if (MapHandle == nullptr) {
    Label3->setText(QStringLiteral("Ошибка при открытии."));
    Log(QStringLiteral("Карта не открыта!"));
    Host().MessageBox(this, QStringLiteral("Карту открыть не удалось."), kError,
                      MB_OK | MB_ICONERROR);
    Button3->setEnabled(false);
    MapOpened = 0;
    RadioButton1->setEnabled(false);
    return;
  }

  Label3->setText(MinimizeName(OpenDialog1.FileName, Label3->font(), kPathLabelWidth));
  const uint8_t changePriorities =
      QString::fromStdString(ExtractFileExt(path)).compare(QLatin1String(kVectorExt),
                                                           Qt::CaseInsensitive) == 0 &&
      CheckBox1->isChecked();
  uint8_t changeProjection = 0;
  if (chosen != MapProjection && CheckBox2->isChecked()) {
    changeProjection = 1;
    MapProjection = chosen;
  }
  WhileBusy(this, [&] {
    return Brinvel.ChangeProjectionAndPriority(MapHandle, changeProjection, MapProjection,
                                               changePriorities);
  });
  Log(QStringLiteral("Считанная проекция:"));
  Log(ProjectionName(MapProjection));
  Log(OpenDialog1.FileName);
  Log(QStringLiteral("Карта открыта!"));
  Beep(kBeepFrequency, kBeepMilliseconds);
  SaveDialog1.FileName = Text(ChangeFileExt(path, kVectorExt));
  Button3->setEnabled(true);
  Brinvel.SetGetTypeProjections(&LibraryProjection, 0);
  ComboBox1->setCurrentIndex(LibraryProjection);
  MapOpened = 1;
  RadioButton1->setEnabled(true);
}

void TForm1::Button3Click() {
  if (LibraryHandle == nullptr) return;
  SaveDialog1.Filter = QStringLiteral("Lorix формат (*.lxv)|*.lxv");
  SaveDialog1.FilterIndex = 1;
  SaveDialog1.DefaultExt = QStringLiteral("lxv");
  // The library writes the name with the own extension: the dialog asks
  // about replacing that file.
  SaveDialog1.WrittenExt = QString::fromLatin1(kVectorExt);
  SaveDialog1.FileName = Text(ChangeFileExt(Bytes(SaveDialog1.FileName), kVectorExt));
  if (!Host().Execute(SaveDialog1, this)) return;
  if (MapHandle == nullptr) {
    Log(QStringLiteral("Карта не открыта!"));
    return;
  }
  const std::string path = Bytes(SaveDialog1.FileName);
  if (WhileBusy(this, [&] { return Brinvel.SaveToFile(path.c_str(), MapHandle); })) {
    // The log names the file written.
    const std::string written = ChangeFileExt(path, kVectorExt);
    Log(Text(written));
    Log(QStringLiteral("Сохранение прошло успешно."));
    Beep(kBeepFrequency, kBeepMilliseconds);
    SaveDialog1.InitialDir = Text(ExtractFilePath(written));
  } else {
    Log(QStringLiteral("Карту сохранить не удалось."));
    Host().MessageBox(this, QStringLiteral("Карту сохранить не удалось."), kError,
                      MB_OK | MB_ICONERROR);
  }
}

}  // namespace brinvel
