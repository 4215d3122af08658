// Decoding of framed controller states of 500 and 5,000 filesets, each with
// a 4 KB Base64 icon: the link's frame parser plus envelope and record
// readers, against a plain RapidJSON parse of the same payload bytes.

#include "zpcld/frames/zpcld_kiosk_message_transformer.h"
#include "zpcld/frames/zpcld_kiosk_message_writer.h"
#include "zpcld/records/msg_wrapper.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString iconFor(int i)
{
    QByteArray image(3072, Qt::Uninitialized); // 3 KB of bytes: 4 KB of Base64
    for (qsizetype b = 0; b < image.size(); ++b) {
        image[b] = char((b * 31 + i * 7) & 0xFF);
    }
    return QString::fromLatin1(image.toBase64());
}

QByteArray controllerStateFrame(int filesets)
{
    QJsonArray list;
    for (int i = 0; i < filesets; ++i) {
        // The index drives the values: fileset 3 is not installed, has revision 100003 and falls
        // in category 3, while fileset 21 falls in category 1.
        list.append(QJsonObject{
            {QStringLiteral("filesetId"), i},
            {QStringLiteral("filesetRevisionId"), 100000 + i},
            {QStringLiteral("status"), i % 3 ? QStringLiteral("INSTALLED") : QStringLiteral("NOT_INSTALLED")},
            {QStringLiteral("version"), 3},
            {QStringLiteral("isVpp"), false},
            {QStringLiteral("installability"), QStringLiteral("Installable")},
            {QStringLiteral("uninstallability"), QStringLiteral("Uninstallable")},
            {QStringLiteral("rebootMode"), QStringLiteral("None")},
            {QStringLiteral("dependencies"), QJsonArray{}},
            {QStringLiteral("kioskInfo"),
             QJsonObject{{QStringLiteral("categoryId"), i % 20},
                         {QStringLiteral("title"), QStringLiteral("Application %1").arg(i)},
                         {QStringLiteral("iconData"), iconFor(i)},
                         {QStringLiteral("description"), QStringLiteral("A useful program, number %1.").arg(i)},
                         {QStringLiteral("publisher"), QStringLiteral("Publisher %1").arg(i % 40)},
                         {QStringLiteral("version"), QStringLiteral("1.%1").arg(i)},
                         {QStringLiteral("size"), QJsonObject{{QStringLiteral("value"), 1000 + i},
                                                              {QStringLiteral("displayValue"), QStringLiteral("1 MB")}}}}},
        });
    }
    // Kept as a string, the deadline stays exact; held in a double it would round up to
    // 9223372036854775808.
    const QJsonObject state{{QStringLiteral("fileset"), list},
                            {QStringLiteral("connected"), true},
                            {QStringLiteral("enrolled"), true},
                            {QStringLiteral("softRebootDeadline"), QStringLiteral("9223372036854775807")}};
    const QJsonObject envelope{{QStringLiteral("msgType"), QStringLiteral("controllerState")},
                               {QStringLiteral("controllerState"), state}};
    // Compact output adds no whitespace to the payload. The frame has four bytes ahead of it,
    // which BM_RapidJsonParse skips.
    return encodeFrame(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
}

// Hands both benchmarks the same bytes. Both frames are built on the first call and kept until
// exit, so the returned reference stays valid; an argument other than 500 gets the frame of 5,000
// filesets.
const QByteArray &frameOf(int filesets)
{
    static QByteArray small = controllerStateFrame(500);
    static QByteArray large = controllerStateFrame(5000);
    return filesets == 500 ? small : large;
}

class DecodeEnvelopes : public MessageParserOutput {
public:
    int filesets = 0;
    void addMessage(QJsonObject message) override
    {
        // Turning the JSON into records is part of the timed work. controllerState must be present
        // to be dereferenced below; the generated envelope carries one.
        const MsgWrapper wrapper = MsgWrapper::fromJson(message);
        filesets += int(wrapper.controllerState->fileset.size());
    }
    // Errors are not kept: a frame that gives no message leaves the count at 0, and the check in
    // BM_LinkDecode reports it.
    void addError(const ParserException &) override {}
    void close() override {}
};

// The link: frame parsing, JSON parsing, envelope and record readers, in
// chunks of 64 KiB as a socket delivers them.
void BM_LinkDecode(benchmark::State &state)
{
    const QByteArray &frame = frameOf(int(state.range(0)));
    for (auto _ : state) {
        // A new output and sink in each iteration start the count at 0 with no parser state left
        // over. The output is declared first, so it outlives the sink bound to it.
        DecodeEnvelopes output;
        const auto sink = ZpcldKioskMessageTransformer().bind(output);
        for (qsizetype at = 0; at < frame.size(); at += 65536) {
            // qMin keeps the last slice inside the frame: 150,000 bytes would go in as 65,536,
            // 65,536 and 18,928.
            sink->add(QByteArrayView(frame).sliced(at, qMin<qsizetype>(65536, frame.size() - at)));
        }
        if (output.filesets != state.range(0)) {
            state.SkipWithError("wrong fileset count");
        }
        benchmark::DoNotOptimize(output.filesets);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * frame.size());
}

// The reference: RapidJSON parsing the same payload into its DOM.
void BM_RapidJsonParse(benchmark::State &state)
{
    const QByteArray &frame = frameOf(int(state.range(0)));
    // Steps over the four bytes ahead of the payload, so the parser sees bare JSON; the length
    // shrinks by the same four.
    const char *payload = frame.constData() + 4;
    const size_t length = size_t(frame.size() - 4);
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(payload, length);
        if (document.HasParseError()) {
            state.SkipWithError("parse error");
        }
        benchmark::DoNotOptimize(document["controllerState"]["fileset"].Size());
    }
    // Counts the whole frame, its four leading bytes included, so the throughput is based on the
    // same byte count as in BM_LinkDecode.
    state.SetBytesProcessed(int64_t(state.iterations()) * frame.size());
}

} // namespace

BENCHMARK(BM_LinkDecode)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParse)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
