#pragma once

#include "platform/db/EngineError.h"
#include "platform/win/FileFailure.h"

#include <QString>
#include <initializer_list>

namespace veq::win {

// What a system error number (errno) means for `act`, in the operator's Portuguese, as the cause
// within a sentence that has named the file or folder: never the system's own English text.
QString systemErrorText(int error, FileAct act);

// The room on the medium ran out: a full disk, the user's quota, a file grown past what the medium
// takes.
bool outOfRoom(int error);
// What ran out, for a want of room the system told with `error` (outOfRoom()) on the disk of the
// folder `folder`: its bytes; the user's quota (EDQUOT); the size one file may have there (EFBIG);
// or its entries for files (inodes), all taken while bytes are left, which the system tells as a
// full disk (ENOSPC) when a file or folder is to be made.
enum class WantOfRoom { Bytes, Quota, FileSize, Entries };
WantOfRoom wantOfRoom(int error, const QString& folder);
// The error names a cause of its own (the room, the disk, a permission, a read-only medium); one
// that does not may be told by what the medium has left.
bool namesItsCause(int error);
// The system refused for want of a permission (or for a mark against writing).
bool refusesPermission(int error);
// The system refused to write for want of a permission, a mark, or a read-only medium.
bool refusesWriting(int error);
// The file, the folder or the medium it was on is not there (a medium pulled out, not mounted).
bool notThere(int error);
// The program's error number for a refusal with `error`: a full disk, a permission, or another
// refusal to reach a file.
int runTimeErrorOf(int error);

// The one teller of a refused call on a file or folder: the cause, for a sentence that has named
// what the program was doing ("Não foi possível criar a pasta de dados X: %1."), true to the act
// (a read is told as a read) and naming the file or folder that refused (the one a folder was to
// be made in, the folder of a file that could not be made, the file a link leads to); never the
// system's own English text or its bare number.
QString causeOf(const FileFailure& failure);
// What the operator does about it: the start of a sentence the caller ends ("... e abra o
// programa de novo."), asking for the permission that was refused, room, the disk or the medium.
QString remedyOf(const FileFailure& failure);

// What the operator does about a file or folder the system refused with `error` during `act`,
// once words have named it and why: the start of a sentence the caller ends ("Libere espaço
// nessa unidade", "Verifique o disco (ou a unidade) dessa pasta", ...).
QString remedyFor(int error, FileAct act);

// No room left on the disk of the folder `folder` ("da pasta de dados" where `dataFolder`), as a
// cause within a sentence that may go on with what the room was needed for ("... para criar o
// banco de dados"); noRoomRemedy() is what the operator does about it.
QString noRoomOnDiskOf(const QString& folder, bool dataFolder = false);
QString noRoomRemedy();
// The same for a want of room the system told with `error`, by what ran out (wantOfRoom()): the
// user's quota, the size a file may have on that disk, its entries for files, or its bytes.
QString noRoomOnDiskOf(const QString& folder, bool dataFolder, int error);
QString noRoomRemedy(int error, const QString& folder);
// Whether the room measured on the disk of `folder` says anything of a want of room told with
// `error`: only of its bytes (not of the user's quota, a file's size or the entries for files).
bool roomOnDiskTells(int error, const QString& folder);
// The room on the disk of the folder `folder`, measured now (when the words are told), against
// what an act needs there (`needed` bytes: every file it makes, counted in the disk's blocks), for
// a sentence that has said there was no room ("... (livres: 237,6 kB; é preciso pelo menos
// 300,0 kB)"): "livres: ...; é preciso pelo menos ...".
QString roomLeftFor(const QString& folder, qint64 needed);
// The room files of `bytes` each take on the disk of the folder `folder`, each in whole blocks of
// that disk and at least one (a folder, an empty file), as an act that makes them needs it.
qint64 roomTakenBy(const QString& folder, std::initializer_list<qint64> bytes);
// The disk did not confirm the writing of the folder `folder` (the new name of a file in it) for
// the system's `error` (0: none told), as a cause within a sentence that has said what was done
// ("O arquivo X foi gravado, mas %1: se o computador for desligado agora, ...").
QString folderNotConfirmed(const QString& folder, int error);
// The same where the cause is already in words (systemErrorText()); empty: none told.
QString folderNotConfirmed(const QString& folder, const QString& cause);
// What the operator does about a folder the disk did not confirm (`error`, 0: none told): the
// start of a sentence the caller ends.
QString notConfirmedRemedy(int error);
// The whole words for a file that took its name in the folder `folder` (`done`: "O arquivo X foi
// gravado") when the disk did not confirm the folder's new entry (`error`, 0: none told): what may
// be lost if the computer is switched off now (`ifSwitchedOff`, a sentence's end: "ele pode se
// perder."), and what to do, followed by `then` ("e imprima de novo se o arquivo não estiver lá").
QString notConfirmedWords(const QString& done, const QString& folder, int error,
                          const QString& ifSwitchedOff, const QString& then);
// `words` (a cause as the functions above give it) as the start of a sentence: its first letter
// in capitals.
QString asSentence(QString words);

// What the database engine's refusal of the station database in `folder` means for `act`, as the
// cause within a sentence: the disk, the room, a permission, another program, damage or a key
// that no longer opens it, by the kind the engine gave; never the engine's English text or its
// bare number. A refusal of no kind of its own at an open is a file gone or not let open.
QString databaseRefusalText(const db::EngineError& error, FileAct act, const QString& folder);

// A key that opens no page of the database, `keyAtFault` saying how the key is at fault ("a chave
// do arquivo X não serve para ele"): when `certain` (a copy of the database tells the key is not
// its), that alone; else that or a damaged beginning of the database, which the engine refuses
// alike. A cause within a sentence that has named the database.
QString wrongKeyText(const QString& keyAtFault, bool certain);

// What the operator does about that refusal: the remedy, then `next` ("tente de novo", "exporte o
// VEQ novamente") and a full stop; without `next`, the start of a sentence the caller ends. For
// damage and a key that no longer opens the file, to open the program again, which tells what to
// do (`next` is then left out).
// `folder`: the database's, where the caller knows it (a want of room is told by what ran out).
QString databaseRemedy(const db::EngineError& error, FileAct act, const QString& next = {},
                       const QString& folder = {});

// The mark that keeps every user, root too, from changing the file or folder at `path` (never
// through a link): immutable or append-only (chattr +i, +a). Words for a sentence that names it
// ("o arquivo \"X\" %1", "a pasta \"Y\" %1": `folder` tells which), ending with the chattr line
// that lifts the mark; empty when it bears neither mark.
QString markAgainstWriting(const QString& path, bool folder);

// The owner of the file `file` (never through a link) when it is another user's and lies in a
// folder shared so that each user may replace or remove only their own files there (sticky, as
// /tmp is): their login name (or number); empty otherwise.
QString ownerInASharedFolder(const QString& file);

// The operator's words for a write of the file named `name` that the system refused with the
// error number `error`, for a sentence that names `name` or its folder ("Não foi possível gravar
// o arquivo X: %1."): the file or folder that refused and why (a file marked immutable or
// append-only, a folder so marked or closed to the user, a read-only medium, a full disk). Where
// `name` is a link, the file it leads to (replacedFile()) and its folder are the ones named.
QString refusedWrite(const QString& name, int error);

// The same for a read (or an open to read) of the file named `name` that the system refused with
// `error`, for a sentence that has named the file ("Não foi possível ler a chave no arquivo X:
// %1."): a folder on the way the user may not enter (on the way to where a link leads, the link
// and where it leads named too), a file the user may not read, a file gone, the disk.
QString refusedRead(const QString& name, int error);

// What the operator does about a refusal of `act` on the file named `name` (refusedRead(),
// refusedWrite()): as remedyFor(), but a permission refused names whom to ask for what: to enter
// the folder the user may not enter, or to read or open the file.
QString remedyFor(const QString& name, int error, FileAct act);

// What the operator does about the key file `keyFile` that could not be read (`error`): its own
// mode refusing, to be given its owner alone; a folder on the way, to be opened to the user;
// else the cause's remedy, and then, where the file itself may be lost, its copy in its place.
QString keyFileRemedy(const QString& keyFile, int error);

// The database file `database` as words that send the operator to move it: with the journal a save
// cut short may have left beside it ("-journal"), which goes with it wherever it goes.
QString withItsEngineFiles(const QString& database);
// The way back from the damaged database `database` to a backup copy of the operator's own, for a
// sentence that has said there is no dated copy that serves ("...: %1"): the damaged file moved
// to another folder first, with its journal and nothing deleted, then the backup put in its place
// under its name.
QString ownBackupWayBack(const QString& database);

// The first folder on the way to `path`, from the root down to the folder that holds it, that the
// user may not enter (EACCES or EPERM on passing through it); empty when every one lets the user
// in, or one is missing. A file or folder below such a folder is neither missing nor on a disk not
// connected: the user may not reach it, and the words name that folder. The walk takes the path's
// own names, one step each, so that it ends however little of the path the user may see; a link
// on the way (the last name too) is followed, as the system follows it: the folders walked are
// those of where it leads, not those that hold the link.
QString closedFolderAbove(const QString& path);

} // namespace veq::win
