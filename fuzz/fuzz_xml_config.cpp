// The XML configuration: the file reader and the record readers over it.
#include "app/app_globals.h"
#include "app/channel_settings.h"
#include "app/mark_settings.h"
#include "app/show_chan_style.h"
#include "app/xml_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("sysconfig.xml"), data, size);
    XmlFile file;
    if (!file.Load(path, true)) return 0;
    g_strProject = QStringLiteral("TX41");
    ChannelList channels;
    channels.ReadChannelSettings(path);
    MarkSettings marks;
    marks.Load(path);
    CShowChanStyle styles;
    styles.Load(path);
    return 0;
}
