#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/SaveStore.h"

// The page's stored records by name (page/storage.js): the save, the store's pending purchases
// and the copies kept aside, all in one IndexedDB database (localStorage where there is none,
// the page's memory where the browser blocks both). Every call is synchronous: the page reads
// all records before the game starts and answers from its copy; each write changes the copy at
// once and is then committed to the database in order, each in one transaction that completes
// only once it is on the disk. Writes are numbered, so the game can ask when one is durable.
namespace PageRecords {

// False when nothing is stored under key.
bool Get(const std::string& key, std::string& text);
bool Has(const std::string& key);
// Each write returns "" when accepted (the copy has changed and the commit is under way), or
// why not (nothing changed: another tab plays the game, localStorage is full, ...).
std::string Set(const std::string& key, const std::string& text);
std::string Move(const std::string& from, const std::string& to);
std::string Copy(const std::string& from, const std::string& to);
std::string Remove(const std::string& key);
// The keys that start with prefix, sorted.
std::vector<std::string> List(const std::string& prefix);

// The number of the last write accepted (of any record).
std::uint64_t LastWrite();
// Whether write number `write` of key, or a later write of it, is on the disk.
SaveMedium::WriteState StateOf(const std::string& key, std::uint64_t write);
// A write of key that was accepted and then failed, once, with why.
bool TakeFailure(const std::string& key, std::string& error);

// Where the records are: "IndexedDB", "localStorage" or "memory".
std::string Kind();
// True when the browser blocks storage: the records live in the page only.
bool Blocked();
// Asks the browser not to evict the site's storage under disk pressure.
void AskToPersist();

}  // namespace PageRecords
