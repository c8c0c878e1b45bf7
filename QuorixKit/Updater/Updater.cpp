#include "Updater.h"

#include "DesktopEntry.h"
#include "InstallFolder.h"
#include "InstallScript.h"
#include "UpdateError.h"
#include "UpdateStaging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const auto autoUpdateKey = "QuorixAutoUpdate"_L1;

// A Boolean stored under `key`, or none when nothing or something else is stored there.
std::optional<bool> storedBoolean(const QSettings& settings, QLatin1StringView key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString && (value.toString() == "true"_L1 || value.toString() == "false"_L1))
        return value.toString() == "true"_L1;
    return std::nullopt;
}

std::optional<QUrl> parsedURL(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (text->isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// What the staging worker hands back: the staged folder, or the message of its failure.
struct StagingResult {
    QString staged;
    QString failure;
};

} // namespace

Updater::Updater(BundleInfo bundle, std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent)
    , m_bundle(std::move(bundle))
    , m_settings(settings ? std::move(settings) : std::make_unique<QSettings>())
{
    requestQuit = [] { QCoreApplication::quit(); };
    isWritable = writable;
    launchInstaller = InstallScript::launch;
    cachesFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    systemVersion = UpdateLogic::runningSystemVersion();
    processID = QCoreApplication::applicationPid();

    m_automaticallyDownloads = storedBoolean(*m_settings, autoUpdateKey).value_or(true);
    m_feedURL = parsedURL(m_bundle.feedURL);
    m_publicKey = m_bundle.publicKey;
    m_currentVersion = m_bundle.shortVersion.value_or(u"1.0"_s);
    m_appName = m_bundle.name.value_or(u"App"_s);
}

Updater::~Updater() = default;

void Updater::setAutomaticallyDownloads(bool on)
{
    m_settings->setValue(autoUpdateKey, on);
    m_settings->sync();
    if (m_automaticallyDownloads == on)
        return;
    m_automaticallyDownloads = on;
    emit automaticallyDownloadsChanged();
}

void Updater::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = std::move(phase);
    emit phaseChanged();
}

void Updater::show()
{
    if (showWindow)
        showWindow();
}

QNetworkAccessManager* Updater::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

void Updater::start()
{
    if (!m_feedURL)
        return;
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &Updater::installOnQuit);

    m_firstCheck = new QTimer(this);
    m_firstCheck->setObjectName(u"firstCheckTimer"_s);
    m_firstCheck->setSingleShot(true);
    connect(m_firstCheck, &QTimer::timeout, this, [this] { check(false); });
    m_firstCheck->start(firstCheckDelayMs);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"checkTimer"_s);
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { check(false); });
    m_timer->start(checkIntervalMs);
}

void Updater::check(bool userInitiated, std::function<void()> done)
{
    const auto end = [&done] {
        if (done)
            done();
    };
    if (!m_feedURL) {
        // The window says that this build does not check for updates.
        if (userInitiated)
            show();
        return end();
    }
    if (m_phase.kind == Phase::Kind::downloading)
        return end();
    if (m_phase.kind == Phase::Kind::ready) {
        if (userInitiated)
            show();
        return end();
    }
    const Phase before = m_phase;
    setPhase(Phase::checking());
    if (userInitiated)
        show();

    QNetworkRequest request(*m_feedURL);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(feedTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString(m_appName + u'/' + m_currentVersion));
    QNetworkReply* reply = network()->get(request);
    // The time-out above is for a server that goes quiet; one that sends a byte now and then would
    // keep the check going for ever, so the whole feed has a deadline as well.
    QTimer::singleShot(feedDeadline, reply, [reply] { reply->abort(); });
    // The feed is small and not signed: reading stops past `largestFeed`, and the check has failed.
    auto body = std::make_shared<QByteArray>();
    const auto take = [reply, body] {
        body->append(reply->read(largestFeed + 1 - body->size()));
        return body->size() <= largestFeed;
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > largestFeed)
            reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, take] {
        if (!take())
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, take, body, userInitiated, before, done = std::move(done)] {
            reply->deleteLater();
            const bool ok = reply->error() == QNetworkReply::NoError
                && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 && take();
            feedArrived(ok ? *body : QByteArray(), ok, userInitiated, before, done);
        });
}

void Updater::feedArrived(
    const QByteArray& body, bool ok, bool userInitiated, const Phase& before, const std::function<void()>& done)
{
    const std::optional<UpdateFeed> feed = ok ? UpdateFeed::decode(body) : std::nullopt;
    if (!feed) {
        if (userInitiated) {
            setPhase(Phase::failed(u"Couldn’t check for updates. Check your internet connection and try again."_s));
        } else if (m_phase.kind == Phase::Kind::checking) {
            // Silently: what the phase told before the check (what an open window shows) stands,
            // unless another check has decided since.
            setPhase(before.kind == Phase::Kind::checking ? Phase::idle() : before);
        }
        if (done)
            done();
        return;
    }
    m_lastChecked = QDateTime::currentDateTime();
    emit lastCheckedChanged();

    if (!UpdateLogic::isNewer(feed->version, m_currentVersion)
        || !UpdateLogic::systemSupports(feed->minimumSystemVersion, systemVersion)) {
        setPhase(Phase::upToDate());
    } else if (m_automaticallyDownloads && feed->download && m_publicKey && canInstallInPlace()) {
        download(*feed, done);
        return;
    } else {
        setPhase(Phase::available(*feed));
        if (!userInitiated && shouldAnnounce(*feed))
            show();
    }
    if (done)
        done();
}

bool Updater::shouldAnnounce(const UpdateFeed& feed)
{
    const QString key = u"QuorixAnnounced-"_s + feed.version;
    if (m_settings->value(key).toBool())
        return false;
    m_settings->setValue(key, true);
    m_settings->sync();
    return true;
}

void Updater::download(const UpdateFeed& feed, std::function<void()> done)
{
    const QString root = UpdateStaging::stagingRoot(cachesFolder, m_bundle.identifier);
    const QString archive = UpdateStaging::archivePath(root);
    // What a failed download wrote goes with it.
    const auto fail = [this, done, root, archive](const QString& message) {
        QFile::remove(archive);
        QDir().rmdir(root);
        setPhase(Phase::failed(message));
        if (done)
            done();
    };
    const std::optional<QUrl> url = feed.download ? parsedURL(feed.download->url) : std::nullopt;
    if (!url || !m_publicKey) {
        setPhase(Phase::available(feed));
        if (done)
            done();
        return;
    }
    // The feed is not signed: a length it announces is never taken for granted.
    const qint64 length = feed.download->length;
    if (length < 0 || length > largestDownload)
        return fail(u"The download was larger than expected."_s);

    setPhase(Phase::downloading(feed, 0));
    fetch(
        *url, length, feed, archive,
        [this, feed, done, fail, root, archive](qint64 received) {
            if (received != feed.download->length)
                return fail(u"The download was incomplete."_s);
            // The signature is checked before anything is unpacked, on the staging worker so that a
            // large archive does not hold up the window.
            const QString signature = feed.download->edSignature;
            const QString key = *m_publicKey;
            auto* watcher = new QFutureWatcher<StagingResult>(this);
            connect(watcher, &QFutureWatcher<StagingResult>::finished, this, [this, watcher, feed, done, fail] {
                watcher->deleteLater();
                const StagingResult result = watcher->result();
                if (!result.failure.isEmpty())
                    return fail(result.failure);
                staged(feed, result.staged, done);
            });
            watcher->setFuture(QtConcurrent::run([archive, signature, key, version = feed.version, root] {
                try {
                    return StagingResult { UpdateStaging::stageDownloaded(archive, signature, key, version, root), {} };
                } catch (const UpdateError& error) {
                    return StagingResult { {}, error.message() };
                }
            }));
        },
        fail);
}

void Updater::staged(const UpdateFeed& feed, const QString& staged, const std::function<void()>& done)
{
    try {
        m_stagedProgram = UpdateStaging::validate(staged, m_bundle.identifier, feed.version);
    } catch (const UpdateError& error) {
        QDir(QFileInfo(staged).path()).removeRecursively();
        setPhase(Phase::failed(error.message()));
        if (done)
            done();
        return;
    }
    m_stagedApp = staged;
    setPhase(Phase::ready(feed));
    if (shouldAnnounce(feed))
        show();
    if (done)
        done();
}

void Updater::fetch(const QUrl& url, qint64 expected, const UpdateFeed& feed, const QString& archive,
    std::function<void(qint64 received)> delivered, std::function<void(const QString&)> failed)
{
    struct Transfer {
        QFile file;
        qint64 count = 0;
        qint64 lastReported = 0;
        bool over = false;
        QByteArray piece { 65'536, Qt::Uninitialized }; // what is taken from the reply at a time
    };
    // The archive goes to its file as it arrives, never gathered in memory. Whatever lies under the
    // file's name (a file left by an ended run, a link) goes first.
    auto transfer = std::make_shared<Transfer>();
    const QString folder = QFileInfo(archive).path();
    if (!QDir().mkpath(folder))
        return failed(u"The update couldn’t be downloaded. The folder "_s + folder + u" couldn’t be created."_s);
    QFile::remove(archive);
    transfer->file.setFileName(archive);
    if (!transfer->file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failed(u"The update couldn’t be downloaded. "_s + transfer->file.errorString());
    const qint64 limit = expected + 1024;
    const double divisor = double(std::max<qint64>(expected, 1));

    QNetworkReply* reply = network()->get(QNetworkRequest(url));
    // The reply's buffer is bounded: unbounded, an archive arriving faster than it is written (from
    // a server nearby) would pile up in memory, a gigabyte of it at worst.
    reply->setReadBufferSize(downloadBufferBytes);
    // Progress reaches the phase through posted events, so a late one can come after the end: it is
    // dropped unless the phase is still a download.
    const auto report = [this, feed](double fraction) {
        QMetaObject::invokeMethod(
            this,
            [this, feed, fraction] {
                if (m_phase.kind == Phase::Kind::downloading)
                    setPhase(Phase::downloading(feed, fraction));
            },
            Qt::QueuedConnection);
    };
    const auto stop = [transfer, reply, failed](const QString& message) {
        if (transfer->over)
            return;
        transfer->over = true;
        transfer->file.close();
        reply->abort();
        failed(message);
    };
    // A server that goes quiet ends the download after `downloadTimeout`, and one that never stops
    // sending, however slowly, after `downloadDeadline`: neither keeps the updater downloading, and
    // the next check waiting, for ever.
    auto* quiet = new QTimer(reply);
    quiet->setSingleShot(true);
    connect(quiet, &QTimer::timeout, reply,
        [stop] { stop(u"The update couldn’t be downloaded. The server stopped sending it."_s); });
    quiet->start(downloadTimeout);
    QTimer::singleShot(
        downloadDeadline, reply, [stop] { stop(u"The update couldn’t be downloaded. It was taking too long."_s); });
    // Only an HTTP answer 200 is read.
    const auto statusIsFine = [reply, stop] {
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
            return true;
        stop(u"The update file couldn’t be downloaded."_s);
        return false;
    };
    connect(reply, &QNetworkReply::readyRead, this, [=] {
        if (transfer->over || !statusIsFine())
            return;
        quiet->start();
        // Taken a piece at a time into the same memory, each written before the next is taken.
        while (!transfer->over) {
            const qint64 size = reply->read(transfer->piece.data(), transfer->piece.size());
            if (size <= 0)
                return;
            const qint64 count = transfer->count + size;
            // A report whenever more than 256 KiB arrived since the last one, at the byte that crossed.
            const qint64 reached = std::min(count, limit + 1);
            while (reached - transfer->lastReported > 262'144) {
                transfer->lastReported += 262'145;
                report(std::min(double(transfer->lastReported) / divisor, 1.0));
            }
            if (count > limit)
                return stop(u"The download was larger than expected."_s);
            if (transfer->file.write(transfer->piece.constData(), size) != size)
                return stop(u"The update couldn’t be downloaded. "_s + transfer->file.errorString());
            transfer->count = count;
        }
    });
    connect(reply, &QNetworkReply::finished, this, [=] {
        reply->deleteLater();
        if (transfer->over || !statusIsFine())
            return;
        if (reply->error() != QNetworkReply::NoError)
            return stop(u"The update couldn’t be downloaded. "_s + reply->errorString());
        transfer->over = true;
        transfer->file.close();
        report(1.0);
        delivered(transfer->count);
    });
}

bool Updater::canInstallInPlace() const
{
    const QString folder = m_bundle.folder;
    if (folder.isEmpty())
        return false;
    // A folder shared with other software is never swapped for an update, whoever may write to it.
    const QString clean = QDir::cleanPath(folder);
    static const QStringList shared
        = { u"/"_s, u"/usr"_s, u"/usr/local"_s, u"/opt"_s, u"/bin"_s, u"/usr/bin"_s, u"/usr/local/bin"_s, u"/home"_s };
    if (shared.contains(clean) || clean == QDir::cleanPath(QDir::homePath()))
        return false;
    if (!isWritable(QFileInfo(clean).path()) || !isWritable(clean))
        return false;
    if (protectedFolders) {
        for (const QString& books : protectedFolders()) {
            if (InstallFolder::overlaps(clean, books))
                return false;
        }
    }
    return InstallFolder::holdsOnlyItsOwnFiles(clean);
}

void Updater::installOnQuit()
{
    if (m_phase.kind != Phase::Kind::ready || !m_stagedApp || !canInstallInPlace())
        return;
    // The update's desktop entries name the program where the machine that made it had it.
    DesktopEntry::pointAt(*m_stagedApp, QDir(m_bundle.folder).filePath(m_stagedProgram));
    launchInstaller(processID, *m_stagedApp, m_bundle.folder, m_relaunchAfterInstall, m_stagedProgram);
}

void Updater::installAndRelaunch()
{
    m_relaunchAfterInstall = true;
    if (requestQuit)
        requestQuit();
}
