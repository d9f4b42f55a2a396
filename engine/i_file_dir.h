#pragma once

// The file-and-folder service (interface id 3) that Folvane, Pourvin and
// Glimbert bind. The outside library it stands for is not part of the system;
// FileDirObject below is the small in-tree object the engine libraries use in
// its place. Slots 3, 5 and 6 are never called and stay unused.

#include <QString>

#include "engine/factory_object.h"

class IFileDir {
public:
    // 0..2: the convention's three.
    virtual int ObjectQuery(int id, void** ppI) = 0;
    virtual void ObjectAddRef() = 0;
    virtual void ObjectRelease() = 0;
    // 3.
    virtual ~IFileDir() = default;
    // 4: creates the folder and any missing parents; callers do not check.
    virtual void MakeFolder(QString path) = 0;
    // 5, 6: unused.
    virtual void Unused5() = 0;
    virtual void Unused6() = 0;
    // 7: the base folder, without a trailing separator.
    virtual QString GetBaseFolder() = 0;
};
