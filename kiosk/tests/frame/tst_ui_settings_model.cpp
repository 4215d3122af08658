/*
 * Tests how UI settings are read, from single colour texts up to a whole settings file.
 * UiSettingsModel::fromJson() is tried first with JSON built in memory: absent or null values give
 * defaults, malformed colours fall back, and wrong types throw. getUiSettingsFromFile() is then
 * run on temporary folders, where a failure must end as a logged warning and an empty result
 * rather than an exception.
 */
#include "log_capture.h"
#include "models/hex_color.h"
#include "models/ui_settings_format_exception.h"
#include "models/ui_settings_model.h"

#include <QCoro/QCoroTask>

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

template <typename T>
T runTask(QCoro::Task<T> task)
{
    // Runs an event loop until the task ends, so the tests can stay ordinary functions. The task
    // is moved because QCoro tasks cannot be copied.
    return QCoro::waitFor(std::move(task));
}

QJsonObject json(const char *text)
{
    // Text that does not parse gives an empty object without complaint, so a typo in a test's JSON
    // would look like absent keys.
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class TestUiSettingsModel : public QObject {
    Q_OBJECT

private slots:
    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("color");
        QTest::newRow("lower case") << "#0465da" << true << 0xFF0465DAu;
        QTest::newRow("upper case") << "#0465DA" << true << 0xFF0465DAu;
        QTest::newRow("short") << "#abc" << true << 0xFFAABBCCu;
        // Each digit is doubled and the last pair is alpha, which the stored value carries in
        // front: "#abcd" becomes aa bb cc dd and then 0xDDAABBCC.
        QTest::newRow("short with alpha") << "#abcd" << true << 0xDDAABBCCu;
        // The same reordering without doubling: "#11223380" has alpha 80 and is stored as
        // 0x80112233.
        QTest::newRow("long with alpha") << "#11223380" << true << 0x80112233u;
        // Rejected texts give the default colour. It equals the colour of the first rows, so the
        // separate validity column is needed to tell the cases apart.
        QTest::newRow("no number sign") << "0465DA" << false << 0xFF0465DAu;
        QTest::newRow("five digits") << "#12345" << false << 0xFF0465DAu;
        QTest::newRow("not hexadecimal") << "#ggg" << false << 0xFF0465DAu;
        QTest::newRow("empty") << "" << false << 0xFF0465DAu;
    }

    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, color);
        QCOMPARE(isValidHex(text), valid);
        // A colour that is text but malformed must not throw here; it is replaced by the default.
        const UiSettingsModel model = UiSettingsModel::fromJson({{QStringLiteral("primary_color"), text}});
        QCOMPARE(model.primaryColor, color);
    }

    void absentColourTextIsInvalid() { QVERIFY(!isValidHex(std::nullopt)); }

    void shortFormsExpand()
    {
        QCOMPARE(shortToFullHexColor(QStringLiteral("#abc")), QStringLiteral("#aabbcc"));
        QCOMPARE(shortToFullHexColor(QStringLiteral("#abcd")), QStringLiteral("#aabbccdd"));
        // Full forms pass through unchanged, so the function may be applied to a text of either
        // length.
        QCOMPARE(shortToFullHexColor(QStringLiteral("#a1b2c3")), QStringLiteral("#a1b2c3"));
    }

    void emptyObjectGivesDefaults()
    {
        QCOMPARE(UiSettingsModel::fromJson({}), UiSettingsModel::defaults());
        const UiSettingsModel defaults = UiSettingsModel::defaults();
        QCOMPARE(defaults.kioskAppName, QStringLiteral("Zephrin Kiosk"));
        QCOMPARE(defaults.primaryColor, 0xFF0465DAu);
        QCOMPARE(defaults.trayIconWindowsDark, QStringLiteral("assets/images/tray-icon-dark.ico"));
        QCOMPARE(defaults.trayIconLinuxLight, QStringLiteral("assets/images/tray-icon-linux-light.png"));
    }

    void textValues()
    {
        // An empty name counts as a choice and is kept, whereas null below is treated like an
        // absent key.
        const UiSettingsModel empty = UiSettingsModel::fromJson(json("{\"kiosk_app_name\": \"\"}"));
        QCOMPARE(empty.kioskAppName, QString());
        const UiSettingsModel null = UiSettingsModel::fromJson(json("{\"kiosk_app_name\": null, \"logo_image\": \"abc\"}"));
        QCOMPARE(null.kioskAppName, QStringLiteral("Zephrin Kiosk"));
        QCOMPARE(null.logoImage, QStringLiteral("abc"));
        // These two keys are accepted but leave the model equal to the defaults.
        const UiSettingsModel trays = UiSettingsModel::fromJson(
            json("{\"tray_icon_windows_dark\": \"x.ico\", \"use_color_tray_icon\": true}"));
        QCOMPARE(trays, UiSettingsModel::defaults());
        // The scheme and language are kept as written; their values are
        // checked where they are chosen.
        const UiSettingsModel chosen = UiSettingsModel::fromJson(json("{\"theme\": \"dark\", \"language\": \"xx\"}"));
        QCOMPARE(chosen.theme, QStringLiteral("dark"));
        QCOMPARE(chosen.language, QStringLiteral("xx"));
        QCOMPARE(UiSettingsModel::defaults().theme, QString());
    }

    void wrongTypesAreFormatErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("number name") << "{\"kiosk_app_name\": 3}";
        // The flag's type is still checked, although a proper value for it leaves the model at its
        // defaults.
        QTest::newRow("text flag") << "{\"use_color_tray_icon\": \"yes\"}";
        QTest::newRow("list logo") << "{\"logo_image\": []}";
        QTest::newRow("flag theme") << "{\"theme\": true}";
        QTest::newRow("number language") << "{\"language\": 1}";
    }

    void wrongTypesAreFormatErrors()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(UiSettingsFormatException,
                                 UiSettingsModel::fromJson(QJsonDocument::fromJson(text.toUtf8()).object()));
    }

    void fileReading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("yields");
        QTest::addColumn<QString>("warning");
        QTest::newRow("valid") << QByteArray("{\"kiosk_app_name\": \"Acme Store\", \"primary_color\": \"#f00\"}") << true
                               << QString();
        QTest::newRow("bad json") << QByteArray("{") << false << "Cannot parse UI settings file";
        // C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte, so the text is
        // invalid inside otherwise well-formed JSON.
        QTest::newRow("bad utf-8") << QByteArray("{\"kiosk_app_name\": \"\xC3\x28\"}") << false
                                   << "Cannot parse UI settings file";
        // Valid JSON, but settings need an object at the top level.
        QTest::newRow("not an object") << QByteArray("[1]") << false << "Cannot parse UI settings file";
        // The format error that fromJson() throws must be caught while reading and reported like a
        // parse error.
        QTest::newRow("wrong type") << QByteArray("{\"kiosk_app_name\": 1}") << false
                                    << "Cannot parse UI settings file";
    }

    void fileReading()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, yields);
        QFETCH(QString, warning);
        QTemporaryDir folder;
        // The reader is given only the folder, so the file has to bear exactly this name.
        QFile file(folder.filePath(QStringLiteral("settings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        // Created just before the read, so its records belong to this row alone.
        LogCapture log;
        const std::optional<UiSettingsModel> settings = runTask(getUiSettingsFromFile(folder.path()));
        QCOMPARE(settings.has_value(), yields);
        if (yields) {
            QCOMPARE(settings->kioskAppName, QStringLiteral("Acme Store"));
            // The short form works from a file too: "#f00" expands to "#ff0000" and becomes
            // 0xFFFF0000.
            QCOMPARE(settings->primaryColor, 0xFFFF0000u);
            // A good file must leave no log records at all, not merely no warnings.
            QVERIFY(log.records().isEmpty());
        } else {
            QVERIFY(log.contains(LogLevel::Warning, warning));
        }
    }

    void missingFileIsReadError()
    {
        QTemporaryDir folder;
        LogCapture log;
        QVERIFY(!runTask(getUiSettingsFromFile(folder.path())).has_value());
        // An absent file has its own wording, which keeps it apart from a file that exists but
        // cannot be parsed.
        QVERIFY(log.contains(LogLevel::Warning, QStringLiteral("Cannot read UI settings file")));
    }
};

QTEST_GUILESS_MAIN(TestUiSettingsModel)
#include "tst_ui_settings_model.moc"
