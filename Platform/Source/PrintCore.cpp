// Print sessions and tickets: the session's named data entries, tickets
// of string and Boolean entries with creator and lock, and the simulation
// calls through which the dialog host makes and inspects them.
#include <algorithm>
#include <set>
#include <vector>

#include "CFInternal.h"
#include "PlatformSimulation.h"

// Reference counted: the creator holds the first reference, and each session entry pointing at the
// ticket holds one more.
struct OpaquePMTicketRef {
    struct Entry {
        CFStringRef key;
        CFTypeRef value;
        CFStringRef creator;
        bool locked;
    };
    // Each entry owns one reference to its key, value and creator.
    ~OpaquePMTicketRef() {
        for (Entry& entry : entries) {
            CFRelease(entry.key);
            CFRelease(entry.value);
            CFRelease(entry.creator);
        }
    }
    long references = 1;
    std::vector<Entry> entries;  // in the order each key was first set
};

struct OpaquePMPrintSession {
    // Each entry owns one reference to its key and value.
    struct Data {
        CFStringRef key;
        CFTypeRef value;
        PMTicketRef ticket;  // the ticket the entry stands for, held; or NULL
    };
    std::vector<Data> data;
};

namespace {

// Live tickets and sessions, so that a reference that is not one (such as
// an address cut down to 32 bits) is reported instead of followed.
std::set<const void*>& LiveTickets() {
    // Allocated and never deleted, so the sets outlive static destruction and lookups during exit
    // still work.
    static auto* tickets = new std::set<const void*>();
    return *tickets;
}

std::set<const void*>& LiveSessions() {
    static auto* sessions = new std::set<const void*>();
    return *sessions;
}

// Each lookup checks that the pointer is live. A released pointer, or NULL, is reported through
// standin::Fatal.
OpaquePMTicketRef* Ticket(PMTicketRef ticket, const char* caller) {
    if (LiveTickets().count(ticket) == 0) {
        standin::Fatal("%s: %p is not a live ticket (an address cut short on the way?)", caller,
                       static_cast<void*>(ticket));
    }
    return ticket;
}

OpaquePMPrintSession* Session(PMPrintSession session, const char* caller) {
    if (LiveSessions().count(session) == 0) {
        standin::Fatal("%s: %p is not a live print session", caller, static_cast<void*>(session));
    }
    return session;
}

// At zero, the ticket leaves the live set before deletion, so later use of the pointer is reported
// rather than followed. Its destructor releases every entry.
void ReleaseTicket(PMTicketRef ticket) {
    if (--Ticket(ticket, "SimReleaseTicket")->references == 0) {
        LiveTickets().erase(ticket);
        delete ticket;
    }
}

// A linear search by CFEqual. Set updates an existing key in place, so at most one entry matches.
OpaquePMTicketRef::Entry* FindEntry(OpaquePMTicketRef* ticket, CFStringRef key) {
    for (auto& entry : ticket->entries) {
        if (CFEqual(entry.key, key)) return &entry;
    }
    return nullptr;
}

// Only node 0,0 exists; other indexes give kPMKeyNotFound, as does a type mismatch such as reading
// a Boolean with PMTicketGetCFString. The value is not retained, so it stays valid only until that
// entry is set again or the ticket is freed.
OSStatus Get(PMTicketRef ticket, UInt32 nodeIndex1, UInt32 nodeIndex2, CFStringRef key,
             CFTypeID type, CFTypeRef* value, const char* caller) {
    if (ticket == nullptr || key == nullptr || value == nullptr) return paramErr;
    OpaquePMTicketRef* t = Ticket(ticket, caller);
    if (nodeIndex1 != 0 || nodeIndex2 != 0) return kPMKeyNotFound;
    OpaquePMTicketRef::Entry* entry = FindEntry(t, key);
    if (entry == nullptr || CFGetTypeID(entry->value) != type) return kPMKeyNotFound;
    *value = entry->value;
    return noErr;
}

// Takes over the reference to value.
OSStatus Set(PMTicketRef ticket, CFStringRef clientID, CFStringRef key, CFTypeRef value,
             Boolean locked, const char* caller) {
    OpaquePMTicketRef* t = Ticket(ticket, caller);
    OpaquePMTicketRef::Entry* entry = FindEntry(t, key);
    // The refused value is released here, so the reference taken over is not leaked.
    if (entry != nullptr && entry->locked) {
        CFRelease(value);
        return kPMKeyLocked;
    }
    CFStringRef creator = standin::CopyString(clientID);
    // The lock flag is replaced too, so an unlocked entry can be locked by a later set. Only a new
    // entry copies the key.
    if (entry != nullptr) {
        CFRelease(entry->value);
        CFRelease(entry->creator);
        entry->value = value;
        entry->creator = creator;
        entry->locked = locked;
    } else {
        t->entries.push_back({standin::CopyString(key), value, creator, locked != 0});
    }
    return noErr;
}

// Replaces (or with a NULL value removes) a session entry; takes over the
// references to value and ticket.
void SetSessionData(OpaquePMPrintSession* session, CFStringRef key, CFTypeRef value,
                    PMTicketRef ticket) {
    auto& data = session->data;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!CFEqual(it->key, key)) continue;
        CFRelease(it->value);
        if (it->ticket != nullptr) ReleaseTicket(it->ticket);
        if (value == nullptr) {
            CFRelease(it->key);
            // Erasing invalidates it, so the function returns right after.
            data.erase(it);
        } else {
            it->value = value;
            it->ticket = ticket;
        }
        return;
    }
    // Removing a key that is absent does nothing. A new key is copied and appended.
    if (value != nullptr) data.push_back({standin::CopyString(key), value, ticket});
}

}  // namespace

OSStatus PMSessionGetDataFromSession(PMPrintSession printSession, CFStringRef key,
                                     CFTypeRef* data) {
    // These NULL checks come before the live lookup, so a NULL session gives paramErr rather than
    // Fatal. The value is returned unretained and stays owned by the session.
    if (printSession == nullptr || key == nullptr || data == nullptr) return paramErr;
    for (const auto& entry : Session(printSession, "PMSessionGetDataFromSession")->data) {
        if (CFEqual(entry.key, key)) {
            *data = entry.value;
            return noErr;
        }
    }
    return kPMKeyNotFound;
}

OSStatus PMTicketGetCFString(PMTicketRef ticket, UInt32 nodeIndex1, UInt32 nodeIndex2,
                             CFStringRef key, CFStringRef* value) {
    CFTypeRef found = nullptr;
    OSStatus status = Get(ticket, nodeIndex1, nodeIndex2, key, CFStringGetTypeID(), &found,
                          "PMTicketGetCFString");
    if (status == noErr) *value = static_cast<CFStringRef>(found);
    return status;
}

OSStatus PMTicketGetBoolean(PMTicketRef ticket, UInt32 nodeIndex1, UInt32 nodeIndex2,
                            CFStringRef key, Boolean* value) {
    CFTypeRef found = nullptr;
    OSStatus status = Get(ticket, nodeIndex1, nodeIndex2, key, CFBooleanGetTypeID(), &found,
                          "PMTicketGetBoolean");
    if (status == noErr) *value = CFBooleanGetValue(static_cast<CFBooleanRef>(found));
    return status;
}

OSStatus PMTicketSetCFString(PMTicketRef ticket, CFStringRef clientID, CFStringRef key,
                             CFStringRef value, Boolean locked) {
    if (ticket == nullptr || clientID == nullptr || key == nullptr || value == nullptr)
        return paramErr;
    // The value is copied, so the caller keeps its own reference.
    return Set(ticket, clientID, key, standin::CopyString(value), locked, "PMTicketSetCFString");
}

OSStatus PMTicketSetBoolean(PMTicketRef ticket, CFStringRef clientID, CFStringRef key,
                            Boolean value, Boolean locked) {
    if (ticket == nullptr || clientID == nullptr || key == nullptr) return paramErr;
    return Set(ticket, clientID, key, value ? kCFBooleanTrue : kCFBooleanFalse, locked,
               "PMTicketSetBoolean");
}

// A new session starts empty and is registered as live.
PMPrintSession SimCreatePrintSession(void) {
    auto* session = new OpaquePMPrintSession();
    LiveSessions().insert(session);
    return session;
}

// Every entry's key, value and ticket reference is released before the session is unregistered and
// deleted.
void SimReleasePrintSession(PMPrintSession session) {
    OpaquePMPrintSession* s = Session(session, "SimReleasePrintSession");
    for (auto& entry : s->data) {
        CFRelease(entry.key);
        CFRelease(entry.value);
        if (entry.ticket != nullptr) ReleaseTicket(entry.ticket);
    }
    LiveSessions().erase(session);
    delete s;
}

OSStatus SimSessionSetData(PMPrintSession session, CFStringRef key, CFTypeRef value) {
    if (session == nullptr || key == nullptr) return paramErr;
    // The value is retained here, so the caller keeps its reference, and a NULL value removes the
    // key.
    SetSessionData(Session(session, "SimSessionSetData"), key,
                   value != nullptr ? CFRetain(value) : nullptr, nullptr);
    return noErr;
}

OSStatus SimSessionSetTicket(PMPrintSession session, CFStringRef key, PMTicketRef ticket) {
    if (session == nullptr || key == nullptr || ticket == nullptr) return paramErr;
    OpaquePMPrintSession* s = Session(session, "SimSessionSetTicket");
    // Retaining before SetSessionData matters when the same ticket is set again. If only the
    // session held it (1 reference), the increment makes 2 and releasing the old entry leaves 1.
    // Releasing first would delete it.
    ++Ticket(ticket, "SimSessionSetTicket")->references;
    // The entry's value is an integer made from the ticket's address. The ticket reference is kept
    // separately.
    SetSessionData(s, key, standin::NewInteger(reinterpret_cast<long>(ticket)), ticket);
    return noErr;
}

// A new ticket holds one reference for the caller, given back with SimReleaseTicket.
PMTicketRef SimCreateTicket(void) {
    auto* ticket = new OpaquePMTicketRef();
    LiveTickets().insert(ticket);
    return ticket;
}

void SimReleaseTicket(PMTicketRef ticket) {
    ReleaseTicket(ticket);
}

CFIndex SimTicketGetEntryCount(PMTicketRef ticket) {
    return static_cast<CFIndex>(Ticket(ticket, "SimTicketGetEntryCount")->entries.size());
}

Boolean SimTicketGetEntry(PMTicketRef ticket, CFIndex index, SimTicketEntry* outEntry) {
    OpaquePMTicketRef* t = Ticket(ticket, "SimTicketGetEntry");
    // An index out of range or a NULL outEntry gives false.
    if (index < 0 || static_cast<size_t>(index) >= t->entries.size() || outEntry == nullptr)
        return false;
    const auto& entry = t->entries[static_cast<size_t>(index)];
    *outEntry = {entry.key, entry.value, entry.creator, entry.locked};
    return true;
}
