/*
 * Encodes and decodes the single-line JSON messages between vexmoctl and the window. Every encoder
 * puts the protocol version under one key and writes compact JSON with a line feed through line.
 * Every decoder parses through object and accepts a message only if its version matches.
 * DecodeRequest checks each field's type and reports a version mismatch separately from an
 * unreadable line, so RequestRefusal can tell the two apart.
 */
#include "ctl/CtlProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vexmo {

namespace {

// The tool's name is also the key holding the version, so every message carries its version in the
// same place.
constexpr const char* kVersionKey = "vexmoctl";

std::string line(const QJsonObject& object) {
    // Compact output contains no line feeds, so the one appended is the only one and ends the
    // message.
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

std::optional<QJsonObject> object(const std::string& text) {
    QJsonParseError error{};
    // Trimming drops the trailing line feed and any spaces. Arrays, scalars and parse errors all
    // give nullopt.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(text).trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

}  // namespace

std::string EncodeRequest(const CtlRequest& request, int64_t deadlineMs) {
    QJsonArray args;
    for (const std::string& arg : request.args)
        args.append(QString::fromStdString(arg));
    QJsonObject object{{kVersionKey, kCtlProtocolVersion}, {"args", args}, {"json", request.json}};
    // Zero or a negative deadline is left out, which the decoder reads as none.
    if (deadlineMs > 0) object.insert("deadline", static_cast<double>(deadlineMs));
    return line(object);
}

std::string EncodeTaken() {
    return line({{kVersionKey, kCtlProtocolVersion}, {"taken", true}});
}

bool IsTakenLine(const std::string& text) {
    const auto json = object(text);
    // A missing version reads as 0 and a missing "taken" as false, so neither can pass for a taken
    // line.
    return json && json->value(kVersionKey).toInt() == kCtlProtocolVersion &&
           json->value("taken").toBool(false);
}

std::string EncodeReply(const CtlResult& result) {
    return line({{kVersionKey, kCtlProtocolVersion},
                 {"code", result.code},
                 {"out", QString::fromStdString(result.out)},
                 {"err", QString::fromStdString(result.err)}});
}

std::optional<CtlRequest> DecodeRequest(const std::string& text, bool* versionMismatch,
                                        int64_t* deadlineMs) {
    // The outputs are reset first, so every nullopt leaves them false and 0, except after a
    // version mismatch.
    if (versionMismatch) *versionMismatch = false;
    if (deadlineMs) *deadlineMs = 0;
    const auto json = object(text);
    // A version that is not a number, such as the string "2", is unreadable rather than a
    // mismatch.
    if (!json || !json->value(kVersionKey).isDouble()) return std::nullopt;
    if (json->value(kVersionKey).toInt() != kCtlProtocolVersion) {
        if (versionMismatch) *versionMismatch = true;
        return std::nullopt;
    }
    if (!json->value("args").isArray()) return std::nullopt;
    CtlRequest request;
    for (const QJsonValue& arg : json->value("args").toArray()) {
        // One non-string argument rejects the whole request.
        if (!arg.isString()) return std::nullopt;
        request.args.push_back(arg.toString().toStdString());
    }
    request.json = json->value("json").toBool(false);
    const QJsonValue deadline = json->value("deadline");
    if (!deadline.isUndefined()) {
        // A time on the monotonic clock: a whole positive number of milliseconds.
        const double ms = deadline.toDouble(-1);
        // The deadline must be a whole number from 1 to 9.0e15, which stays below 2^53 where a
        // double holds every integer exactly. So 1500.5, 0 and "1500" are all rejected.
        if (!deadline.isDouble() || ms < 1 || ms > 9.0e15 ||
            ms != static_cast<double>(static_cast<int64_t>(ms)))
            return std::nullopt;
        if (deadlineMs) *deadlineMs = static_cast<int64_t>(ms);
    }
    return request;
}

std::optional<CtlResult> DecodeReply(const std::string& text) {
    const auto json = object(text);
    if (!json || json->value(kVersionKey).toInt() != kCtlProtocolVersion ||
        !json->value("code").isDouble())
        return std::nullopt;
    // A missing "out" or "err" becomes an empty string; only the code is required.
    return CtlResult{json->value("code").toInt(), json->value("out").toString().toStdString(),
                     json->value("err").toString().toStdString()};
}

CtlResult RequestRefusal(bool versionMismatch) {
    return {kCtlRefused,
            {},
            versionMismatch ? "vexmoctl: the running Vexmo window is of another version\n"
                            : "vexmoctl: the window did not understand the request\n"};
}

}  // namespace vexmo
