/*
 * Checks what HtmlSanitizer makes of descriptions written in HTML: which markup survives, what
 * plain text is left, which links count as openable, and that laying out the result reads no file
 * and fetches no address. The table-driven checks pass rows of input through sanitize(),
 * plainText() or isOpenableLink() and compare the whole result. The checks on resources lay the
 * output out in a shown Text item, and in one case also in a QTextDocument, while a local web
 * server or a file watch records accesses. A recorded absence means little by itself, so each of
 * the two recorders is also shown markup that does trigger it.
 */
#include "screens/desktop_fileset_details/fileset_description.h"
#include "support/file_open_watch.h"
#include "support/trap_web_server.h"
#include "utils/html_sanitizer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace {

// Lays the HTML out the way the details page does: a rich text item in a
// shown window, so every resource it names is requested.
std::unique_ptr<QObject> showAsRichText(QQmlEngine &engine, QQuickWindow &window, const QString &html)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nText { width: 400; wrapMode: Text.Wrap; textFormat: Text.RichText }", QUrl());
    // The text is an initial property, so the item already has it when its creation completes. If
    // creation fails, the object is null, the cast below gives null too, and the caller gets a
    // null pointer to check.
    std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("text"), html}}));
    if (auto *text = qobject_cast<QQuickItem *>(object.get())) {
        // This sets the visual parent only, which puts the item in the window's scene. The
        // returned pointer still owns the item, so callers declare the engine and the window
        // before it and the item is destroyed first.
        text->setParentItem(window.contentItem());
    }
    return object;
}

// 8,000 of them make 120 KB.
QString nestedTables(int depth, const QString &text)
{
    // None of the tags is closed, so the text sits at the full depth and the reader has to cope
    // with every table still open when the input ends.
    return QStringLiteral("<table><tr><td>").repeated(depth) + text;
}

// The details page's path: cleaned, sanitised and styled for the rich text view.
QString detailsHtml(const QString &description)
{
    // Styling comes last because the sanitiser drops style attributes and style elements: any that
    // were added before it would be lost. Whatever is added after it is not filtered again.
    return FilesetDescription::styledHtml(HtmlSanitizer::sanitize(FilesetDescription::formatHtml(description)));
}

} // namespace

// Qt Test runs every private slot as a test, except those ending in _data, which fill the table
// for the slot of the same name. That slot then runs once for each row. QFETCH finds a column by
// its name, and the type given there must be the one the column was added with.
class TestHtmlSanitizer : public QObject {
    Q_OBJECT

private slots:
    // The rows fix three treatments. Allowed tags stay, without their attributes except a link's
    // address. Other tags go but leave their text. Elements such as style, script, svg and iframe
    // go together with what they hold. The expected strings are exact, so a change in spacing,
    // letter case or closing order fails too.
    void keepsOnlyTheAllowedMarkup_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("sanitized");

        QTest::newRow("allowed markup")
            << "<p>One <b>bold</b>, <strong>strong</strong>, <i>i</i> and <em>em</em><br></p><ol><li>a</li></ol><ul><li>b</li></ul>"
            << "<p>One <b>bold</b>, <strong>strong</strong>, <i>i</i> and <em>em</em><br></p><ol><li>a</li></ol><ul><li>b</li></ul>";
        // Tag names are matched without regard to case and written in lower case, and the
        // self-closing form of br comes out as a plain br.
        QTest::newRow("tag names in capitals") << "<P><B>x</B><BR/></P>" << "<p><b>x</b><br></p>";
        QTest::newRow("remote image") << "<p>x<img src=\"http://127.0.0.1:9/a.png\" width=1>y</p>" << "<p>xy</p>";
        QTest::newRow("web link keeps only its address")
            << "<a href=\"https://example.test/a?b=1&amp;c=2\" onclick=\"steal()\" style=\"color:red\">site</a>"
            << "<a href=\"https://example.test/a?b=1&amp;c=2\">site</a>";
        // A refused address costs the link its tags but not its text, so the reader of the
        // description still sees the word.
        QTest::newRow("script link") << "<a href=\"javascript:alert(1)\">click</a>" << "click";
        QTest::newRow("data link") << "<a href='data:text/html,<b>x</b>'>d</a>" << "d";
        QTest::newRow("file link") << "<a href=file:///etc/passwd>f</a>" << "f";
        // Links cannot nest. The inner start tag is dropped, the first end tag closes the outer
        // link after "12", and the second one has nothing left to close, so "3" stands outside.
        QTest::newRow("link inside a link") << "<a href=\"https://a.test/\">1<a href=\"https://b.test/\">2</a>3</a>"
                                            << "<a href=\"https://a.test/\">12</a>3";
        QTest::newRow("style and script go with their content")
            << "<style>p { background: url(http://x.test/) }</style><script>alert('<b>')</script>text"
            << "text";
        QTest::newRow("embedded image and frame")
            << "<svg><image href=\"http://x.test/y.png\"/></svg><iframe src=\"http://x.test/\">no</iframe>after"
            << "after";
        QTest::newRow("styles, classes and fonts")
            << "<p style=\"font-family:Arial;\" class=\"x\">t</p><font color=red face=Arial>u</font><span style=\"background:url(http://x.test/)\">v</span>"
            << "<p>t</p>uv";
        // Several cell, row and table borders in a row give one line break, not one each: four end
        // tags and a new cell lie between "a" and "b". No break is put before the first text or
        // after the last.
        QTest::newRow("nested tables keep their texts apart")
            << "<table><tr><td><table><tr><td>a</td></tr></table></td><td>b</td></tr><tr><td>c</td></tr></table>"
            << "a<br>b<br>c";
        QTest::newRow("headings and divisions start lines") << "<h1>Title</h1><div>Body</div>" << "Title<br>Body";
        QTest::newRow("unclosed tags are closed") << "<p><b>bold <i>both" << "<p><b>bold <i>both</i></b></p>";
        QTest::newRow("stray end tags") << "</b>text</p></a>" << "text";
        // The end tag of b closes the i opened inside it as well. The i is not opened again, so
        // "y" is plain and the later end tag of i is a stray one.
        QTest::newRow("crossed tags close in order") << "<b><i>x</b>y</i>" << "<b><i>x</i></b>y";
        // An unfinished tag is dropped from its angle bracket on, rather than shown as text or
        // completed.
        QTest::newRow("input ends inside a tag") << "text<a href=\"https://exa" << "text";
        QTest::newRow("input ends inside a comment") << "text<!-- <img src=x" << "text";
        QTest::newRow("comments, doctype, processing instructions")
            << "<!DOCTYPE html><?xml version=\"1.0\"?><!-- <img src=\"http://x.test/\"> -->ok" << "ok";
        // Well-formed references pass through as written, even unknown ones such as &bogus;, and
        // &amp; is not escaped twice. Only the lone ampersands and angle brackets are turned into
        // references.
        QTest::newRow("text is escaped") << "1 < 2 & 3 > 2 &amp; &copy; &#228; &#xE4; &bogus; &"
                                         << "1 &lt; 2 &amp; 3 &gt; 2 &amp; &copy; &#228; &#xE4; &bogus; &amp;";
        // The double quote and the angle bracket lie inside a value in single quotes, so neither
        // ends the tag. A reader that stopped at the first angle bracket would let the image out
        // as markup of its own.
        QTest::newRow("a quote in an attribute does not escape it")
            << "<a href=\"https://a.test/\" title='\"><img src=http://x.test/>'>t</a>" << "<a href=\"https://a.test/\">t</a>";
        QTest::newRow("no markup") << "plain words" << "plain words";
        QTest::newRow("empty") << "" << "";

        // Everything Qt's own HTML reader would open goes with its tag.
        QTest::newRow("file background on the body") << "<body background=\"/etc/passwd\"><p>Tool</p></body>"
                                                     << "<p>Tool</p>";
        QTest::newRow("file background on a table")
            << "<table background=\"/etc/hosts\"><tr><td>Tool</td></tr></table>" << "Tool";
        // Reading /dev/zero never comes to an end, so a reader that opened it as a picture might
        // not return.
        QTest::newRow("endless file background") << "<body background=\"/dev/zero\">Tool</body>" << "Tool";
        QTest::newRow("share background, slashes") << "<body background=\"//host/share/x.png\">Tool</body>" << "Tool";
        QTest::newRow("share background, backslashes")
            << "<table background=\"\\\\host\\share\\x.png\"><tr><td>Tool</td></tr></table>" << "Tool";
        QTest::newRow("url() in a style attribute")
            << "<p style=\"background-image: url(//host/share/x.png)\">Tool</p>" << "<p>Tool</p>";
        QTest::newRow("url() in a style element")
            << "<style>p { background: url(\\\\host\\share\\x.png) }</style><p>Tool</p>" << "<p>Tool</p>";
        QTest::newRow("style sheet link") << "<link rel=\"stylesheet\" href=\"//host/share/x.css\"><p>Tool</p>"
                                          << "<p>Tool</p>";
        QTest::newRow("@import") << "<style>@import url(\"file:///etc/passwd\"); @import \"//host/share/x.css\";</style>"
                                    "<p>Tool</p>"
                                 << "<p>Tool</p>";
        QTest::newRow("link to a share") << "<a href=\"\\\\host\\share\">Tool</a> <a href=\"file://host/share/x\">s</a>"
                                         << "Tool s";
    }

    void keepsOnlyTheAllowedMarkup()
    {
        QFETCH(QString, html);
        QFETCH(QString, sanitized);
        // The comparison covers the whole string, so leftovers of dropped markup fail as surely as
        // missing text.
        QCOMPARE(HtmlSanitizer::sanitize(html), sanitized);
    }

    void deepNestingIsCutAtTheLimit()
    {
        const int depth = 32000; // as deep as the read limit allows
        const QString html = QStringLiteral("<b><div>").repeated(depth) + QStringLiteral("x");
        // The input must stay within the read limit; otherwise the cut could come from the length
        // and not from the depth. Each repeat has 8 characters, so 32,000 of them and the "x" make
        // 256,001.
        QVERIFY(html.size() > 250000 && html.size() <= HtmlSanitizer::maxInputLength);
        const QString sanitized = HtmlSanitizer::sanitize(html);
        // Only the b tags use up levels here. Had the dropped div tags counted as well, about half
        // as many b tags would have come through.
        QCOMPARE(sanitized.count(QStringLiteral("<b>")), HtmlSanitizer::maxDepth);
        QCOMPARE(sanitized.count(QStringLiteral("</b>")), HtmlSanitizer::maxDepth);
        // Text beyond the deepest level allowed is kept; just the tags around it are left out.
        QVERIFY(sanitized.contains(QLatin1Char('x')));
        QVERIFY(!sanitized.contains(QStringLiteral("div")));
    }

    void hugeInputStaysBounded_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("sanitized");
        QTest::addColumn<QString>("plain");

        QTest::newRow("8,000 nested tables") << nestedTables(8000, QStringLiteral("Tool")) << "Tool" << "Tool";
        // Both ul and li take a level, so maxDepth levels hold maxDepth / 2 pairs. The expected
        // string relies on maxDepth being even: with an odd one, a single ul more would fit.
        QTest::newRow("8,000 nested lists") << QStringLiteral("<ul><li>").repeated(8000) + QStringLiteral("x")
                                            << QStringLiteral("<ul><li>").repeated(HtmlSanitizer::maxDepth / 2)
                + QStringLiteral("x") + QStringLiteral("</li></ul>").repeated(HtmlSanitizer::maxDepth / 2)
                                            << "x";
        // Read up to the limit, then "..."; the plain text stops at its own length.
        const QString words = QStringLiteral("word ").repeated(200000);
        QTest::newRow("1 MB of text") << words << words.left(HtmlSanitizer::maxInputLength) + QStringLiteral("...")
                                      << QStringLiteral("word ").repeated(200).trimmed();
        // The unknown tags alone fill the read limit, so "late" is never reached. The dots are
        // then all that is left, and they tell that something was cut.
        QTest::newRow("text after 1 MB of markup") << QStringLiteral("<x/>").repeated(250000) + QStringLiteral("late")
                                                   << "..." << "...";
        QTest::newRow("1 MB of angle brackets")
            << QString(1000000, QLatin1Char('<'))
            // The last one read could start a tag cut in two.
            << QStringLiteral("&lt;").repeated(HtmlSanitizer::maxInputLength - 1) + QStringLiteral("...")
            << QString(1000, QLatin1Char('<'));
        // The limit falls two characters into the tag, after "<b". That piece is dropped and not
        // escaped, which leaves the maxInputLength - 2 letters and the dots.
        QTest::newRow("a tag cut at the limit goes whole")
            << QString(HtmlSanitizer::maxInputLength - 2, QLatin1Char('a')) + QStringLiteral("<b>x</b>")
            << QString(HtmlSanitizer::maxInputLength - 2, QLatin1Char('a')) + QStringLiteral("...")
            << QString(1000, QLatin1Char('a'));
        // Input of exactly the limit is complete and gets no dots. This row guards against an
        // off-by-one in the comparison.
        QTest::newRow("the limit is not exceeded") << QString(HtmlSanitizer::maxInputLength, QLatin1Char('a'))
                                                   << QString(HtmlSanitizer::maxInputLength, QLatin1Char('a'))
                                                   << QString(1000, QLatin1Char('a'));
    }

    void hugeInputStaysBounded()
    {
        QFETCH(QString, html);
        QFETCH(QString, sanitized);
        QFETCH(QString, plain);
        QCOMPARE(HtmlSanitizer::sanitize(html), sanitized);
        // The plain text is cut at 1000 characters without dots. For the row of words, 200 times
        // "word " is 1000 characters, and trimming the blank at the cut leaves 999.
        QCOMPARE(HtmlSanitizer::plainText(html, 1000), plain);
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("text");

        QTest::newRow("markup goes") << "<p><b>Quill</b> <i>writes</i>.</p>" << 100 << "Quill writes.";
        QTest::newRow("blocks, items and cells apart")
            << "<h1>Title</h1><p>One</p><p>Two</p><ul><li>a</li><li>b</li></ul><table><tr><td>c</td><td>d</td></tr></table>"
            << 100 << "Title One Two a b c d";
        // Line breaks, tabs, no-break spaces and the paragraph separator U+2029 all count as
        // blanks. A run of them becomes one blank, and those at either end go.
        QTest::newRow("line breaks and blanks") << "  a<br>b\n\n\t c&nbsp;&nbsp;d \u2029 e  " << 100 << "a b c d e";
        // Inline tags put no blank between their texts, unlike the blocks, items and cells of the
        // row before last.
        QTest::newRow("inline elements join") << "Quill<b>mark</b><span>er</span>" << 100 << "Quillmarker";
        QTest::newRow("named references") << "&eacute;t&eacute; &copy; &amp; &lt;b&gt; &quot;x&quot; &apos;y&apos;"
                                          << 100 << "\u00e9t\u00e9 \u00a9 & <b> \"x\" 'y'";
        // Number 150 lies in the range that HTML reads as Windows-1252, where it is the en dash.
        // It therefore gives U+2013, just as 8211 does.
        QTest::newRow("numeric references") << "&#228;&#xE4;&#XE4; &#8211; &#x1F600; &#150;" << 100
                                            << "\u00e4\u00e4\u00e4 \u2013 \U0001F600 \u2013";
        // Zero, a lone surrogate and a number above 0x10FFFF are no characters, so each becomes
        // one replacement character and does not vanish.
        QTest::newRow("references beyond Unicode") << "&#0;&#xD800;&#x110000;" << 100 << "\ufffd\ufffd\ufffd";
        // Names of references are matched by case, so &AMP; stays as it is although &amp; is
        // decoded.
        QTest::newRow("unknown references stay")
            << "&bogus; &#; &#x; & a;b &AMP;" << 100 << "&bogus; &#; &#x; & a;b &AMP;";
        QTest::newRow("lone angle brackets") << "1 < 2 > 0" << 100 << "1 < 2 > 0";
        QTest::newRow("scripts, styles and heads go")
            << "<head><title>T</title></head><style>p{}</style><script>s</script>text" << 100 << "text";
        QTest::newRow("comments go") << "a<!-- b -->c" << 100 << "ac";
        QTest::newRow("cut at the length") << "abcdef" << 4 << "abcd";
        QTest::newRow("no blank at the cut") << "abc def" << 4 << "abc";
        // The length counts UTF-16 units, and the emoji takes two. A cut at 4 would keep half of
        // it, so the whole character is left out.
        QTest::newRow("no half character at the cut") << "abc\U0001F600" << 4 << "abc";
        QTest::newRow("markup without text") << "<p><br/></p>" << 100 << "";
    }

    void plainText()
    {
        QFETCH(QString, html);
        QFETCH(int, maxLength);
        QFETCH(QString, text);
        QCOMPARE(HtmlSanitizer::plainText(html, maxLength), text);
    }

    void linkPattern_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://intranet.example.com/it/software") << true;
        // The last label, "example", has 7 letters, one more than the pattern takes, so the
        // address is refused in spite of its https scheme.
        QTest::newRow("top-level domain over 6 letters") << QStringLiteral("https://intranet.example/it") << false;
        QTest::newRow("http www") << QStringLiteral("http://www.example.com") << true;
        QTest::newRow("query") << QStringLiteral("https://a.example.org/p?q=1&r=%20#frag") << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:it@example.com") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("relative") << QStringLiteral("/docs/page") << false;
        QTest::newRow("no top-level domain") << QStringLiteral("https://localhost/x") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("space") << QStringLiteral("https://a.example/b c") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://a.example.com") << false;
        QTest::newRow("share") << QStringLiteral("//host/share/x") << false;
        const QString site = QStringLiteral("https://a.example.com/");
        // The address is padded to exactly maxLinkLength characters, its own 22 included. The next
        // row adds one more letter, so the two rows pin the limit from both sides.
        QTest::newRow("at the length limit")
            << site + QString(HtmlSanitizer::maxLinkLength - site.size(), QLatin1Char('a')) << true;
        QTest::newRow("over the length limit")
            << site + QString(HtmlSanitizer::maxLinkLength - site.size() + 1, QLatin1Char('a')) << false;
    }

    void linkPattern()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        QCOMPARE(HtmlSanitizer::isOpenableLink(url), opened);
    }

    void manyUnclosedElementsStayLinear()
    {
        // Every form that skips forward must skip to the end at once.
        for (const QString &opener : {QStringLiteral("<script>"), QStringLiteral("<!--"), QStringLiteral("<a href=\"")}) {
            // As many as the read limit holds.
            const int count = int((HtmlSanitizer::maxInputLength - 2) / opener.size());
            // The count leaves room for the two letters of "ok", so the input stays within the
            // read limit and no dots are added to the result.
            const QString html = QStringLiteral("ok") + opener.repeated(count);
            QCOMPARE(HtmlSanitizer::sanitize(html), QStringLiteral("ok"));
        }
    }

    void sanitizedHostileHtmlFetchesNothing()
    {
        TrapWebServer trap;
        QVERIFY(trap.isListening());
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(420, 600);
        window.show();
        // The item has to be in a window that is really on screen, or the layout that requests the
        // pictures might not happen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The marker %1 stands in six places, and arg() replaces all of them with the one address.
        const QString hostile =
            QStringLiteral("<p>Tool</p><img src=\"%1\"><table background=\"%1\"><tr><td>cell</td></tr></table>"
                           "<p style=\"background-image:url(%1)\">styled</p><style>@import url(%1);</style>"
                           "<a href=\"%1\"><img src=\"%1\"></a>");
        const std::unique_ptr<QObject> sanitized =
            showAsRichText(engine, window, HtmlSanitizer::sanitize(hostile.arg(trap.url(QStringLiteral("sanitized.png")))));
        QVERIFY(sanitized);
        // A height above zero shows that the text was laid out. An item left empty would fetch
        // nothing either, and the test would pass for the wrong reason.
        QVERIFY(sanitized->property("implicitHeight").toReal() > 0);

        // Images load in the order their texts ask for them: once the same
        // text unsanitised has been fetched, the sanitised one had its turn.
        const std::unique_ptr<QObject> control = showAsRichText(engine, window, hostile.arg(trap.url(QStringLiteral("control.png"))));
        QTRY_VERIFY_WITH_TIMEOUT(trap.paths().contains(QStringLiteral("/control.png")), 10000);
        // The short wait gives a request that is still on its way time to reach the server before
        // its list is checked.
        QTest::qWait(100);
        QCOMPARE(trap.paths().filter(QStringLiteral("sanitized")), QStringList());
    }

    // Without this, the next test could pass with a watch that sees nothing.
    void theWatchSeesQtOpenAFile()
    {
        FileOpenWatch watch;
        if (!watch.isWatching()) {
            QSKIP("inotify is not available here");
        }
        QTextDocument document;
        document.setHtml(watch.named(QStringLiteral("<body background=\"{image}\">x</body>")));
        // The background of the body is loaded while the document reads the HTML, so the opening
        // can be looked up straight after setHtml().
        QVERIFY(watch.takeOpened().contains(QStringLiteral("picture.png")));
    }

    void descriptionNamingFilesOpensNone_data()
    {
        QTest::addColumn<QString>("description");
        // Every row added here has to come to the plain text "Tool text", which the test compares
        // before it lays anything out.
        addDescriptionsNamingFiles();
    }

    // The details page's description, laid out in a shown rich text item,
    // and the card's text, from descriptions that name a real file every way
    // HTML can: nothing in the watched folder may be opened.
    void descriptionNamingFilesOpensNone()
    {
        QFETCH(QString, description);
        FileOpenWatch watch;
        if (!watch.isWatching()) {
            QSKIP("inotify is not available here");
        }
        const QString html = watch.named(description);
        // The watch is already running at this point and its list is taken only at the end, so a
        // file opened by plainText() would fail the test as well.
        QCOMPARE(HtmlSanitizer::plainText(html, 1000), QStringLiteral("Tool text"));

        QQmlEngine engine;
        QQuickWindow window;
        window.resize(420, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString shown = detailsHtml(html);
        QVERIFY(shown.contains(QStringLiteral("Tool")));
        const std::unique_ptr<QObject> text = showAsRichText(engine, window, shown);
        QVERIFY(text);
        QVERIFY(text->property("implicitHeight").toReal() > 0);
        QTextDocument document;
        // A second reader gets the same HTML, the one that theWatchSeesQtOpenAFile() shows to open
        // a file named as a background.
        document.setHtml(shown);
        QVERIFY(document.size().height() > 0);
        // Loads that were put off to the event loop get their turn before the list of opened files
        // is taken.
        QCoreApplication::processEvents();
        QCOMPARE(watch.takeOpened(), QStringList());
    }
};

// Windows and text layout need a GUI application object, which this macro creates before it runs
// the tests.
QTEST_MAIN(TestHtmlSanitizer)
#include "tst_html_sanitizer.moc"
