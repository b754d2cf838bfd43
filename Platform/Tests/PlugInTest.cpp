// Plug-ins: the fixture bundle TestPlugIn.plugin, built beside the tests,
// registers two factories for one type; one of them has its function in the
// bundle's executable, the other names a function that is not there.
#include "TestSupport.h"

namespace {

// Text forms of the type and factory UUIDs; each test makes its own CFUUIDRef from them and
// releases it before it ends.
#define kTypeText "2F8D4A61-3C7B-4D9E-8A15-0E6F7B8C9D21"
#define kFactoryText "6A4F1C2E-0B5D-4E8A-9C31-7D2E5F6A8B90"
#define kMissingFactoryText "9B3E5D7F-1A2C-4B6E-8D0F-2A4C6E8A0B1D"

class PlugInTest : public PlatformTest {
  protected:
    // Creating the bundle through CFPlugInCreate is what puts its factories on record, as
    // RegistrationEndsWithTheBundle shows by undoing it; ASSERT_NE stops the test before a NULL
    // plugIn_ reaches the tests.
    void SetUp() override {
        PlatformTest::SetUp();
        type_ = CFUUIDCreateFromString(nullptr, CFSTR(kTypeText));
        factory_ = CFUUIDCreateFromString(nullptr, CFSTR(kFactoryText));
        plugIn_ = CreateBundleAt(TEST_PLUGIN_BUNDLE);
        ASSERT_NE(nullptr, plugIn_);
    }
    // plugIn_ may already be NULL because some tests release it themselves and clear it; factory_
    // and type_ are created in SetUp before its assertion, so they are always there to release.
    void TearDown() override {
        if (plugIn_ != nullptr) CFRelease(plugIn_);
        CFRelease(factory_);
        CFRelease(type_);
        PlatformTest::TearDown();
    }

    // Calls the instance's Release through its own table.
    static ULONG ReleaseInstance(void* instance) {
        // The instance's first word points at its IUnknownVTbl, so Release is reached through that
        // table, and the number returned is the references left.
        return (*static_cast<IUnknownVTbl**>(instance))->Release(instance);
    }

    CFUUIDRef type_ = nullptr;
    CFUUIDRef factory_ = nullptr;
    CFPlugInRef plugIn_ = nullptr;
};

TEST_F(PlugInTest, FactoriesAreFoundForTheirTypeInInfoPlistOrder) {
    // The array is new and released below; its order follows the Info.plist, with the working
    // factory at index 0 and the one without a function at index 1.
    CFArrayRef factories = CFPlugInFindFactoriesForPlugInType(type_);
    ASSERT_EQ(2, CFArrayGetCount(factories));
    EXPECT_TRUE(CFEqual(factory_, CFArrayGetValueAtIndex(factories, 0)));
    CFUUIDRef missing = CFUUIDCreateFromString(nullptr, CFSTR(kMissingFactoryText));
    EXPECT_TRUE(CFEqual(missing, CFArrayGetValueAtIndex(factories, 1)));
    CFRelease(missing);
    CFRelease(factories);

    // Even with no match the call returns an empty array, which still has to be released.
    CFArrayRef none = CFPlugInFindFactoriesForPlugInType(factory_);  // not a type
    EXPECT_EQ(0, CFArrayGetCount(none));
    CFRelease(none);
}

TEST_F(PlugInTest, RegistrationEndsWithTheBundle) {
    // Releasing the host's only reference ends the bundle's registration, so the lookup finds
    // nothing and instance creation yields NULL; clearing plugIn_ keeps TearDown from releasing it
    // again.
    CFRelease(plugIn_);
    plugIn_ = nullptr;
    CFArrayRef factories = CFPlugInFindFactoriesForPlugInType(type_);
    EXPECT_EQ(0, CFArrayGetCount(factories));
    CFRelease(factories);
    EXPECT_EQ(nullptr, CFPlugInInstanceCreate(nullptr, factory_, type_));
}

TEST_F(PlugInTest, InstanceComesFromTheFactoryFunctionAndIsCounted) {
    EXPECT_EQ(0, SimGetFactoryInstanceCount(factory_));
    void* first = CFPlugInInstanceCreate(nullptr, factory_, type_);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, SimGetFactoryInstanceCount(factory_));

    IUnknownVTbl* table = *static_cast<IUnknownVTbl**>(first);
    LPVOID same = nullptr;
    CFUUIDBytes unknown = CFUUIDGetUUIDBytes(IUnknownUUID);
    // QueryInterface for IUnknown hands back the same pointer with a reference added, so first now
    // holds two references and takes two Releases below.
    EXPECT_EQ(S_OK, table->QueryInterface(first, unknown, &same));
    EXPECT_EQ(first, same);
    // other starts non-null so the test shows that a refused interface sets the out pointer to
    // NULL.
    LPVOID other = &other;
    EXPECT_EQ(E_NOINTERFACE, table->QueryInterface(first, CFUUIDGetUUIDBytes(type_), &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(1, SimGetFactoryInstanceCount(factory_));  // references are not instances

    void* second = CFPlugInInstanceCreate(nullptr, factory_, type_);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(2, SimGetFactoryInstanceCount(factory_));

    // first's two references (creation and QueryInterface) give 1, then 0; only the release to 0
    // takes it off the count, which drops from 2 to 1.
    EXPECT_EQ(1u, ReleaseInstance(first));
    EXPECT_EQ(0u, ReleaseInstance(first));
    EXPECT_EQ(1, SimGetFactoryInstanceCount(factory_));
    EXPECT_EQ(0u, ReleaseInstance(second));
    EXPECT_EQ(0, SimGetFactoryInstanceCount(factory_));
}

TEST_F(PlugInTest, InstancesKeepTheirBundleAlive) {
    void* instance = CFPlugInInstanceCreate(nullptr, factory_, type_);
    ASSERT_NE(nullptr, instance);
    // After the host's release the bundle is still found by its identifier because the instance
    // keeps it; only the instance's last Release lets it go, after its own code has run.
    CFRelease(plugIn_);  // the host lets go first
    plugIn_ = nullptr;
    EXPECT_NE(nullptr, CFBundleGetBundleWithIdentifier(CFSTR("com.zelvo.test.PlatformTestPlugIn")));
    EXPECT_EQ(0u, ReleaseInstance(instance));  // its code is still there to run
    EXPECT_EQ(nullptr, CFBundleGetBundleWithIdentifier(CFSTR("com.zelvo.test.PlatformTestPlugIn")));
}

TEST_F(PlugInTest, FactoryWhoseFunctionIsMissingMakesNothing) {
    CFUUIDRef missing = CFUUIDCreateFromString(nullptr, CFSTR(kMissingFactoryText));
    // The factory is on record but its function is not in the executable, so creation yields NULL
    // and no instance is counted.
    EXPECT_EQ(nullptr, CFPlugInInstanceCreate(nullptr, missing, type_));
    EXPECT_EQ(0, SimGetFactoryInstanceCount(missing));
    CFRelease(missing);
}

TEST_F(PlugInTest, FactoryIsNotAskedForATypeItDoesNotMake) {
    // factory_ is registered for type_, not for IUnknownUUID, so creation yields NULL and the
    // count stays at 0.
    EXPECT_EQ(nullptr, CFPlugInInstanceCreate(nullptr, factory_, IUnknownUUID));
    EXPECT_EQ(0, SimGetFactoryInstanceCount(factory_));
}

TEST_F(PlugInTest, HostAndPlugInShareOneRegistryOfBundles) {
    // The fixture's function looks up its own bundle; getting plugIn_ back shows that host and
    // plug-in see one bundle object. An unknown symbol name gives NULL.
    auto ownBundle = reinterpret_cast<CFBundleRef (*)(void)>(
        SimGetBundleFunction(plugIn_, "TestPlugInOwnBundle"));
    ASSERT_NE(nullptr, ownBundle);
    EXPECT_EQ(plugIn_, ownBundle());
    EXPECT_EQ(nullptr, SimGetBundleFunction(plugIn_, "NoSuchFunction"));
}

// A UUID that no bundle registers still gets a count. A remove at 0 leaves it at 0, so two adds
// and three removes end at 0 and not below.
TEST_F(PlugInTest, CountsAreKeptForFactoriesNoBundleRegisters) {
    CFUUIDRef loose =
        CFUUIDCreateFromString(nullptr, CFSTR("11111111-2222-3333-4444-555555555555"));
    CFPlugInRemoveInstanceForFactory(loose);  // nothing to remove: stays at 0
    EXPECT_EQ(0, SimGetFactoryInstanceCount(loose));
    CFPlugInAddInstanceForFactory(loose);
    CFPlugInAddInstanceForFactory(loose);
    EXPECT_EQ(2, SimGetFactoryInstanceCount(loose));
    CFPlugInRemoveInstanceForFactory(loose);
    CFPlugInRemoveInstanceForFactory(loose);
    CFPlugInRemoveInstanceForFactory(loose);
    EXPECT_EQ(0, SimGetFactoryInstanceCount(loose));
    CFRelease(loose);
}

}  // namespace
