#pragma once

// Glimbert's library-wide globals: the fill-data object and the
// file-and-folder object its application object binds.

class IFileDir;
class IFillData;

namespace glimbert {

extern IFillData* g_pFillData;
extern IFileDir* g_pFileDir;

}  // namespace glimbert
