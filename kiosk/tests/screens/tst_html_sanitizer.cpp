/*
 * Checks HtmlSanitizer::sanitize() from two sides. Most tests compare its output text with the
 * expected one, for small samples of markup and for inputs of many thousand tags. The last one
 * renders the output in a real QML text item and watches a local web server for requests, with the
 * unsanitised text as the control that shows a request would have been noticed.
 */
#include "screens/desktop_fileset_details/html_sanitizer.h"
#include "support/trap_web_server.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// Lays the HTML out the way the details page does: a rich text item in a
// shown window, so every resource it names is requested.
std::unique_ptr<QObject> showAsRichText(QQmlEngine &engine, QQuickWindow &window, const QString &html)
{
    // The component may go at the end of this function, as the object it created lives on and
    // belongs to the caller. If creation fails, the result is null, so callers have to check it.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nText { width: 400; wrapMode: Text.Wrap; textFormat: Text.RichText }", QUrl());
    std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("text"), html}}));
    if (auto *text = qobject_cast<QQuickItem *>(object.get())) {
        // This puts the item into the window's scene, without which it would not be shown. A
        // visual parent does not own its items; the returned pointer still does.
        text->setParentItem(window.contentItem());
    }
    return object;
}

QString repeated(const QString &part, int count)
{
    QString text;
    // Reserving the full size once avoids moving a text of more than a million characters again
    // and again as it grows.
    text.reserve(part.size() * count);
    for (int n = 0; n < count; ++n) {
        text += part;
    }
    return text;
}

} // namespace

class TestHtmlSanitizer : public QObject {
    Q_OBJECT

private slots:
    void keepsOnlyTheAllowedMarkup_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("sanitized");

        QTest::newRow("allowed markup")
            << "<p>One <b>bold</b>, <strong>strong</strong>, <i>i</i> and <em>em</em><br></p><ol><li>a</li></ol><ul><li>b</li></ul>"
            << "<p>One <b>bold</b>, <strong>strong</strong>, <i>i</i> and <em>em</em><br></p><ol><li>a</li></ol><ul><li>b</li></ul>";
        QTest::newRow("tag names in capitals") << "<P><B>x</B><BR/></P>" << "<p><b>x</b><br></p>";
        QTest::newRow("remote image") << "<p>x<img src=\"http://127.0.0.1:9/a.png\" width=1>y</p>" << "<p>xy</p>";
        // The address is passed on with its &amp; as written, neither decoded nor escaped a second
        // time.
        QTest::newRow("web link keeps only its address")
            << "<a href=\"https://example.test/a?b=1&amp;c=2\" onclick=\"steal()\" style=\"color:red\">site</a>"
            << "<a href=\"https://example.test/a?b=1&amp;c=2\">site</a>";
        // A link that is not a web address loses its tags, but its words stay readable.
        QTest::newRow("script link") << "<a href=\"javascript:alert(1)\">click</a>" << "click";
        QTest::newRow("data link") << "<a href='data:text/html,<b>x</b>'>d</a>" << "d";
        QTest::newRow("file link") << "<a href=file:///etc/passwd>f</a>" << "f";
        // The inner link is dropped, so the first end tag closes the outer link after "12". The
        // second end tag then has nothing to close, and the 3 stands outside.
        QTest::newRow("link inside a link") << "<a href=\"https://a.test/\">1<a href=\"https://b.test/\">2</a>3</a>"
                                            << "<a href=\"https://a.test/\">12</a>3";
        // The <b> inside the script is part of the skipped content and must not be taken for a
        // tag.
        QTest::newRow("style and script go with their content")
            << "<style>p { background: url(http://x.test/) }</style><script>alert('<b>')</script>text"
            << "text";
        QTest::newRow("embedded image and frame")
            << "<svg><image href=\"http://x.test/y.png\"/></svg><iframe src=\"http://x.test/\">no</iframe>after"
            << "after";
        QTest::newRow("styles, classes and fonts")
            << "<p style=\"font-family:Arial;\" class=\"x\">t</p><font color=red face=Arial>u</font><span style=\"background:url(http://x.test/)\">v</span>"
            << "<p>t</p>uv";
        // Several cell and row boundaries in a row give one break: between a and b the inner table
        // and its cell both end, yet a single <br> appears. None is written before the first text
        // or after the last.
        QTest::newRow("nested tables keep their texts apart")
            << "<table><tr><td><table><tr><td>a</td></tr></table></td><td>b</td></tr><tr><td>c</td></tr></table>"
            << "a<br>b<br>c";
        QTest::newRow("headings and divisions start lines") << "<h1>Title</h1><div>Body</div>" << "Title<br>Body";
        QTest::newRow("unclosed tags are closed") << "<p><b>bold <i>both" << "<p><b>bold <i>both</i></b></p>";
        QTest::newRow("stray end tags") << "</b>text</p></a>" << "text";
        // The </b> closes the <i> inside it first. The y is then plain text, and the late </i> is
        // dropped as a stray.
        QTest::newRow("crossed tags close in order") << "<b><i>x</b>y</i>" << "<b><i>x</i></b>y";
        QTest::newRow("input ends inside a tag") << "text<a href=\"https://exa" << "text";
        QTest::newRow("input ends inside a comment") << "text<!-- <img src=x" << "text";
        QTest::newRow("comments, doctype, processing instructions")
            << "<!DOCTYPE html><?xml version=\"1.0\"?><!-- <img src=\"http://x.test/\"> -->ok" << "ok";
        // A < followed by a space is text. References ending in a semicolon pass as they are, even
        // an unknown one such as &bogus;, while a lone & is escaped.
        QTest::newRow("text is escaped") << "1 < 2 & 3 > 2 &amp; &copy; &#228; &#xE4; &bogus; &"
                                         << "1 &lt; 2 &amp; 3 &gt; 2 &amp; &copy; &#228; &#xE4; &bogus; &amp;";
        // The > and the double quote stand inside a single-quoted value and do not end the tag, so
        // the image remains part of the dropped title.
        QTest::newRow("a quote in an attribute does not escape it")
            << "<a href=\"https://a.test/\" title='\"><img src=http://x.test/>'>t</a>" << "<a href=\"https://a.test/\">t</a>";
        QTest::newRow("no markup") << "plain words" << "plain words";
        QTest::newRow("empty") << "" << "";
    }

    void keepsOnlyTheAllowedMarkup()
    {
        QFETCH(QString, html);
        QFETCH(QString, sanitized);
        QCOMPARE(HtmlSanitizer::sanitize(html), sanitized);
    }

    void deepNestingIsCutAtTheLimit()
    {
        const int depth = 200000; // well over a megabyte of tags
        const QString html = repeated(QStringLiteral("<b><div>"), depth) + QStringLiteral("x");
        QVERIFY(html.size() > 1000000);
        const QString sanitized = HtmlSanitizer::sanitize(html);
        // The divisions are dropped and use up none of the depth; otherwise fewer <b> tags than
        // the limit would remain. The equal number of end tags shows that the cut leaves the
        // output balanced.
        QCOMPARE(sanitized.count(QStringLiteral("<b>")), HtmlSanitizer::maxDepth);
        QCOMPARE(sanitized.count(QStringLiteral("</b>")), HtmlSanitizer::maxDepth);
        QVERIFY(sanitized.contains(QLatin1Char('x')));
        QVERIFY(!sanitized.contains(QStringLiteral("div")));
    }

    void manyUnclosedElementsStayLinear()
    {
        // Every form that skips forward must skip to the end at once.
        for (const QString &opener : {QStringLiteral("<script>"), QStringLiteral("<!--"), QStringLiteral("<a href=\"")}) {
            // None of the openers is ever finished. Searching anew for the end from each of the
            // 100000 would take quadratic time. The leading "ok" has to survive, and what follows
            // it goes.
            const QString html = QStringLiteral("ok") + repeated(opener, 100000);
            QCOMPARE(HtmlSanitizer::sanitize(html), QStringLiteral("ok"));
        }
    }

    void sanitizedHostileHtmlFetchesNothing()
    {
        TrapWebServer trap;
        QVERIFY(trap.isListening());
        // Locals are destroyed in reverse order, so the text items created below go before the
        // window and the engine they depend on.
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(420, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // arg() replaces every %1 at once, so one call points all the places at the same address.
        // The two texts use different file names, which tells their requests apart.
        const QString hostile =
            QStringLiteral("<p>Tool</p><img src=\"%1\"><table background=\"%1\"><tr><td>cell</td></tr></table>"
                           "<p style=\"background-image:url(%1)\">styled</p><style>@import url(%1);</style>"
                           "<a href=\"%1\"><img src=\"%1\"></a>");
        const std::unique_ptr<QObject> sanitized =
            showAsRichText(engine, window, HtmlSanitizer::sanitize(hostile.arg(trap.url(QStringLiteral("sanitized.png")))));
        QVERIFY(sanitized);
        // A height above zero shows that there was text to lay out, so the lack of requests cannot
        // come from an empty item.
        QVERIFY(sanitized->property("implicitHeight").toReal() > 0);

        // Images load in the order their texts ask for them: once the same
        // text unsanitised has been fetched, the sanitised one had its turn.
        const std::unique_ptr<QObject> control = showAsRichText(engine, window, hostile.arg(trap.url(QStringLiteral("control.png"))));
        QTRY_VERIFY_WITH_TIMEOUT(trap.paths().contains(QStringLiteral("/control.png")), 10000);
        // Leaves a short time for requests that arrive late, after the control image was seen.
        QTest::qWait(100);
        QCOMPARE(trap.paths().filter(QStringLiteral("sanitized")), QStringList());
    }
};

// Unlike the guiless main, this one creates an application that can open windows, which the last
// test needs.
QTEST_MAIN(TestHtmlSanitizer)
#include "tst_html_sanitizer.moc"
