/*
 * Reads a Qt Linguist translation file into a flat list of messages. read_ts_file walks the XML as
 * a stream, remembers the latest context name and copies it into the messages that follow;
 * read_ts_text consumes one element's text, its end tag included.
 */
#pragma once
#include <QFile>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

// The messages of a Qt Linguist .ts file, as lupdate wrote them and a translator filled them in.
struct TsMessage {
    QString context, source, translation;
    bool finished = false;
    bool gone = false; // obsolete or vanished: no longer in the code
};

// An element's text; lupdate writes a control character as <byte value="xd"/>.
inline QString read_ts_text(QXmlStreamReader &xml) {
    QString text;
    while (xml.readNext() != QXmlStreamReader::EndElement && !xml.atEnd()) {
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == u"byte") {
            const QString value = xml.attributes().value(QStringLiteral("value")).toString();
            // mid(1) drops the leading x, so "xd" is read as hexadecimal d, character 13.
            text += QChar(value.mid(1).toUShort(nullptr, 16));
            // Consumes the byte element's own end tag, which would otherwise end the loop early.
            xml.skipCurrentElement();
        }
    }
    return text;
}

inline QList<TsMessage> read_ts_file(const QString &path, QString *error = nullptr) {
    QList<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == u"context") {
            context.clear();
        } else if (name == u"name") {
            context = read_ts_text(xml);
        } else if (name == u"message") {
            message = TsMessage{context, {}, {}, false, false};
        } else if (name == u"source") {
            message.source = read_ts_text(xml);
        } else if (name == u"translation") {
            const auto type = xml.attributes().value(QStringLiteral("type"));
            message.finished = type.isEmpty();
            message.gone = type == u"obsolete" || type == u"vanished";
            message.translation = read_ts_text(xml);
            // A message enters the list only here, so one without a translation element is left
            // out.
            messages << message;
        }
    }
    // Messages read before the error stay in the list; only error tells a cut-off file from a
    // complete one.
    if (xml.hasError() && error) *error = xml.errorString();
    return messages;
}
