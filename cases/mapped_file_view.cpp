#include "cases/mapped_file_view.h"

#include "cases/case_files.h"
#include "platform/fs/file_mapping.h"

const void* MappedFileView::MapView(int channel) {
    const platform::MappingHandle mapping = g_caseFiles.GetChannelMapping(channel);
    if (!mapping) return nullptr;
    return platform::MapViewOfFile(mapping, platform::FILE_MAP_READ, 0, 0);
}

void MappedFileView::UnmapView(const void* view) {
    if (view != nullptr) platform::UnmapViewOfFile(view);
}
