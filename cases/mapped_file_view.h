#pragma once

// Read-only views of the open case's channel-file mappings. Each view holds its
// mapping until it is unmapped, so closing the case files meanwhile is safe.

class MappedFileView {
public:
    virtual ~MappedFileView() = default;

    // The whole channel file of that channel, read-only; null when the case
    // files have no mapping for it or mapping fails.
    static const void* MapView(int channel);
    // Releases a view; null is ignored.
    static void UnmapView(const void* view);
};
