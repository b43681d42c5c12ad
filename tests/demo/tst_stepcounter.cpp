#include "app/demowindow.h"
#include "demo/simulatedupdate.h"
#include "form/updater.h"
#include "launchertest.h"

#include <cstdlib>
#include <memory>
#include <new>

// This test program replaces the global allocation functions to count how often one address is freed.
namespace {

void *watched = nullptr;
int watchedFrees = 0;

void *allocate(std::size_t size)
{
    void *block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    // A new block at the watched address means the watched one was freed before; stop counting there.
    if (block == watched)
        watched = nullptr;
    return block;
}

void release(void *block) noexcept
{
    if (block && block == watched)
        ++watchedFrees;
    std::free(block);
}

} // namespace

void *operator new(std::size_t size)
{
    return allocate(size);
}

void *operator new[](std::size_t size)
{
    return allocate(size);
}

void operator delete(void *block) noexcept
{
    release(block);
}

void operator delete[](void *block) noexcept
{
    release(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    release(block);
}

void operator delete[](void *block, std::size_t) noexcept
{
    release(block);
}

class TestStepCounter : public QObject
{
    Q_OBJECT

private slots:
    void freedOnceWithTheWindow();
};

void TestStepCounter::freedOnceWithTheWindow()
{
    auto window = std::make_unique<DemoWindow>();
    Ui::Updater ui;
    ui.setupUi(window.get());
    const SimulatedUpdate update = setupSimulatedUpdate(window.get(), &ui);
    watched = update.step;
    watchedFrees = 0;

    QTRY_VERIFY(ui.downloadProgress_Current->value() > 0);
    update.restart();
    QCOMPARE(watchedFrees, 0);

    window.reset();
    QCOMPARE(watchedFrees, 1);
    watched = nullptr;
}

LAUNCHER_TEST_MAIN(TestStepCounter)
#include "tst_stepcounter.moc"
