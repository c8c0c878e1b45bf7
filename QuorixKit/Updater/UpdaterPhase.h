#pragma once

#include "UpdateFeed.h"

#include <QString>

#include <optional>

// Where an update stands, with what each stage carries.
struct UpdaterPhase {
    enum class Kind {
        idle, // nothing to report
        checking, // waiting for the feed
        upToDate, // no newer version for this system
        available, // feed: a newer version, not being downloaded
        downloading, // feed, progress: the archive is being fetched
        ready, // feed: staged, installed when the application quits
        failed, // message: the last user-initiated check, or a download, failed
    };

    Kind kind = Kind::idle;
    std::optional<UpdateFeed> feed;
    double progress = 0; // of `downloading`, from 0 to 1
    QString message; // of `failed`

    static UpdaterPhase idle() { return {}; }
    static UpdaterPhase checking() { return { Kind::checking }; }
    static UpdaterPhase upToDate() { return { Kind::upToDate }; }
    static UpdaterPhase available(UpdateFeed feed) { return { Kind::available, std::move(feed) }; }
    static UpdaterPhase downloading(UpdateFeed feed, double progress)
    {
        return { Kind::downloading, std::move(feed), progress };
    }
    static UpdaterPhase ready(UpdateFeed feed) { return { Kind::ready, std::move(feed) }; }
    static UpdaterPhase failed(QString message) { return { Kind::failed, std::nullopt, 0, std::move(message) }; }

    bool operator==(const UpdaterPhase&) const = default;
};
