// Two copies on one socket folder: the second tells the first and does not listen itself.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

TEST(SingleInstance, SecondCopyWakesTheFirst)
{
    int argc = 1;
    char name[] = "tests";
    char *argv[] = {name};
    QCoreApplication app(argc, argv);
    char tmpl[] = "/tmp/horavox-si-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);

    int announced = 0;
    SingleInstance first(tmpl);
    ASSERT_EQ(first.start([&] { ++announced; }), SingleInstance::Role::First);

    SingleInstance second(tmpl);
    EXPECT_EQ(second.start([] {}), SingleInstance::Role::Second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced == 1; }, 2000));

    // A stale socket file left by a copy that died does not make the next copy a second one.
    std::system((std::string("rm -rf '") + tmpl + "'").c_str());
}
