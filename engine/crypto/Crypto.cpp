/*
 * Wraps Qt's Base64 and SHA-1 functions for byte strings held in standard types.
 */
#include "engine/crypto/Crypto.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace engine::crypto {

namespace {
QByteArray bytesOf(std::string_view s) {
    // The length is passed explicitly, so zero bytes inside the data are kept.
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
std::string toStd(const QByteArray& b) {
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}
}  // namespace

std::string base64Encode(std::string_view bytes) {
    return toStd(bytesOf(bytes).toBase64());
}

std::optional<std::string> base64Decode(std::string_view text) {
    auto result =
        QByteArray::fromBase64Encoding(bytesOf(text), QByteArray::AbortOnBase64DecodingErrors);
    // The result is false when decoding was aborted at an invalid character, which keeps that
    // apart from valid empty text.
    if (!result) return std::nullopt;
    return toStd(*result);
}

std::string sha1Hex(std::string_view bytes) {
    return toStd(QCryptographicHash::hash(bytesOf(bytes), QCryptographicHash::Sha1).toHex());
}

}  // namespace engine::crypto
