/*
 * Publishes services through the Avahi daemon, using a client that runs on a threaded poll.
 * Advertisements are kept in a map independent of the daemon: adding one announces it if the
 * client is running, and the client's change to running announces all that are stored. When the
 * daemon disconnects, the client is replaced, and a client that cannot be created is tried again
 * on a timer. Callbacks run on the poll's thread and outside calls take the poll's lock, which is
 * what guards the shared state.
 */
#include "platform/linux/AvahiServiceAdvertiser.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>
#include <avahi-common/timeval.h>

#include <map>

#include "platform/Log.h"

namespace lumora::platform {

struct AvahiServiceAdvertiser::Impl {
    struct Entry {
        Impl* owner = nullptr;
        ServiceAdvertisement advertisement;
        // The name actually announced; it differs from the advertisement's own after a cut to
        // length or a collision.
        std::string currentName;
        AvahiEntryGroup* group = nullptr;
    };

    // Holds the poll's lock for calls from outside its thread.
    class Locked {
    public:
        explicit Locked(AvahiThreadedPoll* poll) : poll_(poll) {
            if (poll_ != nullptr) {
                avahi_threaded_poll_lock(poll_);
            }
        }
        ~Locked() {
            if (poll_ != nullptr) {
                avahi_threaded_poll_unlock(poll_);
            }
        }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        AvahiThreadedPoll* poll_;
    };

    Impl() : poll(avahi_threaded_poll_new()) {
        // Without a poll, advertisements are still stored and given ids, but client stays null and
        // announce returns early.
        if (poll == nullptr) {
            log::line("Lumora helper could not start its service advertisement");
            return;
        }
        // The poll's thread is not running yet, so this first connect needs no lock.
        connect();
        avahi_threaded_poll_start(poll);
    }

    ~Impl() {
        if (poll == nullptr) {
            return;
        }
        // Stopping comes first so that no callback runs while the rest is freed. The poll goes
        // last because the timeout and the client are attached to it.
        avahi_threaded_poll_stop(poll);
        if (retry != nullptr) {
            avahi_threaded_poll_get(poll)->timeout_free(retry);
        }
        if (client != nullptr) {
            avahi_client_free(client);  // frees the entry groups too
        }
        avahi_threaded_poll_free(poll);
    }

    // No daemon is not an error. With the system bus up, the client waits for the daemon and
    // reports it through the callback; without a bus (or any other refusal) we try again later.
    void connect() {
        int error = 0;
        client = avahi_client_new(avahi_threaded_poll_get(poll), AVAHI_CLIENT_NO_FAIL,
                                  &Impl::clientChanged, this, &error);
        if (client == nullptr) {
            reportNoDaemon();
            const AvahiPoll* api = avahi_threaded_poll_get(poll);
            timeval due{};
            avahi_elapse_time(&due, kReconnectMilliseconds, 0);
            // The timeout is created at the first failure and rearmed at later ones, so there is
            // at most one, and the destructor frees it.
            if (retry == nullptr) {
                retry = api->timeout_new(api, &due, &Impl::retryConnect, this);
            } else {
                api->timeout_update(retry, &due);
            }
        }
    }

    static void retryConnect(AvahiTimeout*, void* data) {
        auto* impl = static_cast<Impl*>(data);
        if (impl->client == nullptr) {
            impl->connect();
        }
    }

    void reportNoDaemon() {
        if (!reportedNoDaemon) {
            reportedNoDaemon = true;
            log::line("Lumora helper found no Avahi daemon; it advertises once the daemon runs");
        }
    }

    static void clientChanged(AvahiClient* changed, AvahiClientState state, void* data) {
        auto* impl = static_cast<Impl*>(data);
        // The first call can come from inside avahi_client_new, before it returned the client.
        impl->client = changed;
        switch (state) {
            case AVAHI_CLIENT_S_RUNNING:
                // Runs at the first contact and after each return of the daemon, so entries added
                // in the meantime are announced here.
                for (auto& [id, entry] : impl->entries) {
                    impl->announce(entry);
                }
                break;
            case AVAHI_CLIENT_S_COLLISION:
            case AVAHI_CLIENT_S_REGISTERING:
                // The host name is being settled, so the services are taken back for now. The
                // groups are emptied but kept, and the change to running fills them again.
                for (auto& [id, entry] : impl->entries) {
                    if (entry.group != nullptr) {
                        avahi_entry_group_reset(entry.group);
                    }
                }
                break;
            case AVAHI_CLIENT_CONNECTING:
                if (!impl->reportedNoDaemon) {
                    impl->reportedNoDaemon = true;
                    log::line(
                        "Lumora helper found no Avahi daemon; it advertises once the daemon runs");
                }
                break;
            case AVAHI_CLIENT_FAILURE:
                if (avahi_client_errno(changed) == AVAHI_ERR_DISCONNECTED) {
                    // The daemon went away: the groups go with the client, and a new client waits
                    // for the daemon to return.
                    for (auto& [id, entry] : impl->entries) {
                        // Cleared before connect(), which may announce from inside the client's
                        // creation: announce must then make new groups instead of using ones freed
                        // with the old client.
                        entry.group = nullptr;
                    }
                    avahi_client_free(changed);
                    impl->client = nullptr;
                    impl->connect();
                }
                break;
        }
    }

    static void groupChanged(AvahiEntryGroup*, AvahiEntryGroupState state, void* data) {
        auto* entry = static_cast<Entry*>(data);
        // This collision arrives after the commit, when the name turns out to be taken on the
        // network; one found while adding the service is handled in announce.
        if (state == AVAHI_ENTRY_GROUP_COLLISION) {
            entry->owner->takeAlternativeName(*entry);
            entry->owner->announce(*entry);
        }
    }

    // Goes on from the current name, so repeated collisions count up: "Desk" becomes "Desk #2",
    // then "Desk #3". The result is held to the DNS-SD length again, and Avahi's text is released
    // with Avahi's own function.
    void takeAlternativeName(Entry& entry) {
        char* alternative = avahi_alternative_service_name(entry.currentName.c_str());
        entry.currentName = dnsSdInstanceName(alternative);
        avahi_free(alternative);
    }

    // Runs on the poll's thread or under its lock.
    void announce(Entry& entry) {
        // Nothing is lost by returning: the entry stays in the map and is announced once the
        // client runs.
        if (client == nullptr || avahi_client_get_state(client) != AVAHI_CLIENT_S_RUNNING) {
            return;
        }
        if (entry.group == nullptr) {
            entry.group = avahi_entry_group_new(client, &Impl::groupChanged, &entry);
            if (entry.group == nullptr) {
                return;
            }
        }
        // Empties a group used before, so that announcing again does not add the service to it
        // twice.
        avahi_entry_group_reset(entry.group);
        AvahiStringList* txt = nullptr;
        for (const auto& [key, value] : entry.advertisement.txt) {
            txt = avahi_string_list_add_pair(txt, key.c_str(), value.c_str());
        }
        // Only a collision leads to another attempt. With "Desk" and "Desk #2" taken, the third
        // attempt adds "Desk #3" and commits it. Another error, or 16 collisions in a row, leaves
        // the group uncommitted and the service unannounced. The same text records serve all
        // attempts, since only the name changes.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const int result = avahi_entry_group_add_service_strlst(
                entry.group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags{},
                entry.currentName.c_str(), entry.advertisement.type.c_str(), nullptr, nullptr,
                entry.advertisement.port, txt);
            if (result == AVAHI_ERR_COLLISION) {
                takeAlternativeName(entry);
                continue;
            }
            if (result == AVAHI_OK) {
                avahi_entry_group_commit(entry.group);
            }
            break;
        }
        avahi_string_list_free(txt);
    }

    static constexpr unsigned kReconnectMilliseconds = 5000;

    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiTimeout* retry = nullptr;
    bool reportedNoDaemon = false;
    AdvertisementId nextId = 1;
    // Avahi holds the address of an entry as its group's callback data. A map keeps that address
    // fixed while other entries are added or erased.
    std::map<AdvertisementId, Entry> entries;
};

AvahiServiceAdvertiser::AvahiServiceAdvertiser() : impl_(std::make_unique<Impl>()) {}

AvahiServiceAdvertiser::~AvahiServiceAdvertiser() = default;

ServiceAdvertiser::AdvertisementId AvahiServiceAdvertiser::advertise(
    ServiceAdvertisement advertisement) {
    Impl::Locked lock(impl_->poll);
    const AdvertisementId id = impl_->nextId++;
    auto& entry = impl_->entries[id];
    entry.owner = impl_.get();
    // The name is read before the advertisement is moved from on the next line.
    entry.currentName = dnsSdInstanceName(advertisement.name);
    entry.advertisement = std::move(advertisement);
    impl_->announce(entry);
    return id;
}

void AvahiServiceAdvertiser::withdraw(AdvertisementId advertisement) {
    Impl::Locked lock(impl_->poll);
    const auto found = impl_->entries.find(advertisement);
    if (found == impl_->entries.end()) {
        return;
    }
    if (found->second.group != nullptr) {
        // The group is freed before its entry, because its callback points to the entry; freeing
        // it also takes the service off the network.
        avahi_entry_group_free(found->second.group);
    }
    impl_->entries.erase(found);
}

}  // namespace lumora::platform
