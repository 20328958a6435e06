// The settings store: what it writes to Config.dat reads back as the settings
// written, byte for byte in the file's format; a write that cannot be done
// returns its reason and leaves the file as it was; customer prices follow
// CustomInfo.dat.
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "core/customers/customer_prices.h"
#include "core/settings/app_settings.h"
#include "core/text/gb18030.h"
#include "gui/state/settings_store.h"
#include "support/temp_dir.h"

using namespace tabulon;
namespace fs = std::filesystem;

class SettingsStoreTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // What the main window writes at closing and when a switch is turned, into
  // a file that holds other keys already.
  void writtenSettingsReadBack() {
    test::TempDir dir;
    test::WriteBytes(dir / "Config.dat", Utf8ToGb18030("[Setting]\r\ndw=英寸(inch)\r\nPrintTile=影楼\r\n"));
    SettingsStore store(dir.path());
    QCOMPARE(store.configPath(), dir / "Config.dat");
    QCOMPARE(store.customerPath(), dir / "CustomInfo.dat");

    StoredColumnWidths widths{};
    for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = static_cast<int>(10 * i);
    const WindowPlace place{-20, 30, 1280, 720, true};
    ProfileEntries entries = ColumnWidthEntries(widths, false);
    for (auto& entry : WindowPlaceEntries(place)) entries.push_back(std::move(entry));
    entries.emplace_back(keys::kMergeSameFolder.name, "1");
    entries.emplace_back(keys::kLastExportFolder.name, "/home/店/导出");
    QVERIFY(store.WriteSettings(entries));

    const MainSettings s = store.LoadSettings();
    QVERIFY(s.columnWidths == widths);
    QVERIFY(!s.listThumbnails);
    QCOMPARE(s.window.left, place.left);
    QCOMPARE(s.window.top, place.top);
    QCOMPARE(s.window.width, place.width);
    QCOMPARE(s.window.height, place.height);
    QVERIFY(s.window.maximized);
    QVERIFY(s.mergeSameFolder);
    QVERIFY(!s.mergeSameSize);
    QCOMPARE(s.lastExportFolder, std::string("/home/店/导出"));
    // Keys not written keep their values.
    QCOMPARE(s.unit, DisplayUnit::Inch);
    QCOMPARE(s.printTitle, std::string("影楼"));
  }

  // The file's bytes: GBK, CR LF, the keys in place or appended in order.
  void writeKeepsTheFileFormat() {
    test::TempDir dir;
    test::WriteBytes(dir / "Config.dat", Utf8ToGb18030("[Setting]\r\ndw=米(m)\r\nimenucheck1=1\r\n"));
    SettingsStore store(dir.path());
    QVERIFY(store.WriteSettings({{"imenucheck1", "0"}, {"imenucheck2", "1"}, {"LastExportFolder", "D:\\照片"}}));
    QCOMPARE(test::ReadBytes(dir / "Config.dat"),
             Utf8ToGb18030("[Setting]\r\ndw=米(m)\r\nimenucheck1=0\r\nimenucheck2=1\r\nLastExportFolder=D:\\照片\r\n"));
  }

  void failedWriteSaysWhyAndKeepsTheFile_data() {
    QTest::addColumn<QString>("place");
    QTest::newRow("settings folder missing") << QStringLiteral("missing folder");
    QTest::newRow("Config.dat is a folder") << QStringLiteral("folder");
    QTest::newRow("Config.dat larger than a settings file") << QStringLiteral("oversized");
  }
  void failedWriteSaysWhyAndKeepsTheFile() {
    QFETCH(QString, place);
    test::TempDir dir;
    fs::path folder = dir.path();
    const fs::path config = dir / "Config.dat";
    if (place == QStringLiteral("missing folder")) folder = dir / "no-such-folder";
    if (place == QStringLiteral("folder")) fs::create_directory(config);
    if (place == QStringLiteral("oversized")) {
      test::WriteBytes(config, "[Setting]\r\nimenucheck1=1\r\n");
      fs::resize_file(config, ProfileFile::kMaxFileBytes + 1);
    }
    const bool existed = fs::exists(config);
    const std::string before = fs::is_regular_file(config) ? test::ReadBytes(config) : std::string();

    SettingsStore store(folder);
    const Status status = store.WriteSettings({{"imenucheck1", "0"}});
    QVERIFY(!status);
    QVERIFY(!status.message.empty());
    QCOMPARE(fs::exists(store.configPath()), existed);
    if (fs::is_regular_file(config)) QVERIFY(test::ReadBytes(config) == before);
    // Reading a file that cannot be read gives the defaults.
    QVERIFY(!store.LoadSettings().mergeSameSize);
  }

  // Prices adopted from a read elsewhere are used while the file is the version
  // they were read from; a file changed since is read again.
  void customerPriceFollowsTheFile() {
    test::TempDir dir;
    const fs::path file = dir / "CustomInfo.dat";
    test::WriteBytes(file, Utf8ToGb18030("张三\r\n30\r\n李四\r\n45\r\n李四\r\n7\r\n"));
    SettingsStore store(dir.path());
    QCOMPARE(store.CustomerPrice("李四"), std::optional<std::string>("45"));
    QCOMPARE(store.CustomerPrice("王五"), std::optional<std::string>());

    // Held prices of this very version are not read again.
    store.AdoptCustomerPrices(std::make_shared<const CustomerPrices>(
        FileVersionOf(file), std::vector<CustomerRecord>{{"李四", "99"}}));
    QCOMPARE(store.CustomerPrice("李四"), std::optional<std::string>("99"));

    test::WriteBytes(file, Utf8ToGb18030("李四\r\n460\r\n"));
    QCOMPARE(store.CustomerPrice("李四"), std::optional<std::string>("460"));
    QCOMPARE(store.CustomerPrice("张三"), std::optional<std::string>());
    fs::remove(file);
    QCOMPARE(store.CustomerPrice("李四"), std::optional<std::string>());
  }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
