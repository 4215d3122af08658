/*
 * Checks the Linux side of the platform services against a real Qt application: which URLs may be
 * opened, which account is reported as logged in, and where the version text comes from. For URLs,
 * each data row runs the coroutine service to its end through isRejected(), while a UrlRecorder
 * registered with QDesktopServices takes the place of the desktop, so a row checks both the
 * outcome and what was handed on.
 */
#include "services/application_package_info_service.h"
#include "services/desktop_open_url_service.h"
#include "services/linux/linux_platform_service.h"

#include <QCoro/QCoroTask>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace {

// Whether opening fails as an invalid URL.
QCoro::Task<bool> isRejected(OpenUrlService *service, QString url)
{
    // Only InvalidUrlException counts as a rejection. Another exception leaves the coroutine and
    // resurfaces in the caller's waitFor(), so it cannot pass for a refused URL.
    try {
        co_await service->openUrl(url);
    } catch (const InvalidUrlException &) {
        co_return true;
    }
    co_return false;
}

} // namespace

// Stands in for the desktop's URL handler of one scheme.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class TestLinuxPlatformServices : public QObject {
    Q_OBJECT

private slots:
    void openUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.test/path?q=1" << true;
        QTest::newRow("http") << "http://example.test" << true;
        QTest::newRow("mail") << "mailto:help@example.test" << true;
        QTest::newRow("phone") << "tel:+4930123456" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "ms-settings:network" << false;
        QTest::newRow("ftp") << "ftp://example.test/file" << false;
        // An accepted scheme is not enough: this https URL has no host and must be refused as
        // well.
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("not a url") << "just text" << false;
    }

    void openUrl()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        UrlRecorder recorder;
        // Schemes that must be refused get a handler too, so opening one by mistake would show up
        // in the recorder instead of starting a desktop program. Qt finds the slot by the name
        // "open".
        for (const char *scheme : {"http", "https", "mailto", "tel", "file", "ftp", "ms-settings"}) {
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
        }
        DesktopOpenUrlService service;
        QCOMPARE(QCoro::waitFor(isRejected(&service, url)), !opens);
        QCOMPARE(recorder.opened.size(), opens ? 1 : 0);
        if (opens) {
            QCOMPARE(recorder.opened.constFirst(), QUrl(url));
        }
        // The handler table is shared by the whole process and refers to this row's local
        // recorder, so the entries are taken out before the recorder goes away.
        for (const char *scheme : {"http", "https", "mailto", "tel", "file", "ftp", "ms-settings"}) {
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        }
    }

    void userNameIsTheSessionsAccount()
    {
        LinuxPlatformService platform;
        const passwd *account = getpwuid(getuid());
        QVERIFY(account);
        QCOMPARE(QCoro::waitFor(platform.getLoggedInUserName()), QString::fromLocal8Bit(account->pw_name));
    }

    void versionInformation()
    {
        ApplicationPackageInfoService packageInfo;
        QCoreApplication::setApplicationVersion(QStringLiteral("2.3.4"));
        QCOMPARE(packageInfo.getVersionInfo(), (VersionInfo{QStringLiteral("2.3.4"), QStringLiteral("85155ef3")}));
        // With the application version cleared, the service falls back to the compiled-in
        // KIOSK_VERSION.
        QCoreApplication::setApplicationVersion({});
        QCOMPARE(packageInfo.getVersionInfo().version, QStringLiteral(KIOSK_VERSION));
    }
};

QTEST_MAIN(TestLinuxPlatformServices)
#include "tst_linux_platform_services.moc"
