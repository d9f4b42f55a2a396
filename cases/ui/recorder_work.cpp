#include "cases/ui/recorder_work.h"

#include <QEventLoop>

int RunRecorderWork(RecorderTask::Work work) {
    QEventLoop loop;
    int result = -1;
    RecorderTask task;
    if (!task.Start(std::move(work), &loop, [&](int r) {
            result = r;
            loop.quit();
        }))
        return -1;
    loop.exec();
    task.Join();
    return result;
}
