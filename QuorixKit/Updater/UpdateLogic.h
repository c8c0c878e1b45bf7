#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The self-update's pure rules: version order, the system requirement and the archive's signature.
namespace UpdateLogic {

// An operating system's version as three numbers.
struct SystemVersion {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
};

// Whether `candidate` is a later version than `current`. Runs of digits compare by their value, every
// other character by its code, and a string that ends first orders first: 1.10 is newer than 1.9,
// 1.2.0 newer than 1.2.
bool isNewer(const QString& candidate, const QString& current);

// Whether a system at `system` meets `minimum` (numbers separated by "."; absent or empty means any).
bool systemSupports(const std::optional<QString>& minimum, SystemVersion system);

// The running system's version: the Linux kernel's release numbers.
SystemVersion runningSystemVersion();

// Whether `signature` (Base64 of a 64-byte Ed25519 signature) signs the whole of `data` under
// `publicKey` (Base64 of a 32-byte Ed25519 public key). Any fault gives false.
bool verify(const QByteArray& data, const QString& signature, const QString& publicKey);

} // namespace UpdateLogic
