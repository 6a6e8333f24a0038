# gorm's build rules for scanners and its installed package. Included by the
# top CMakeLists.txt after the gorm and gormcore targets: makes
# gorm_add_scanner work in this build with the gorm being built and the
# skeletons of the source tree, gives the library its package name
# gorm::library here too, and installs the CMake package (lib/cmake/gorm)
# with the skeletons, and the man page.

add_executable(gorm::gorm ALIAS gorm)
add_library(gorm::library ALIAS gormcore)
set(GORM_CODE_SKELETON "${PROJECT_SOURCE_DIR}/skeleton/gormskel.cc")
set(GORM_HEADER_SKELETON "${PROJECT_SOURCE_DIR}/skeleton/gormskel.h")
include("${CMAKE_CURRENT_LIST_DIR}/GormScanner.cmake")

include(CMakePackageConfigHelpers)
set(GORM_PACKAGE_DIR lib/cmake/gorm)
set(GORM_PACKAGE_STAGING "${PROJECT_BINARY_DIR}/package")

install(EXPORT gormTargets NAMESPACE gorm:: DESTINATION ${GORM_PACKAGE_DIR})
# Before 1.0 a minor release may change the interface. gorm is a build tool
# first, so the consumer's pointer size is not checked: a project that
# cross-compiles still runs gorm::gorm on the build machine (gorm::library
# links only into programs for the machine gorm was built for).
write_basic_package_version_file("${GORM_PACKAGE_STAGING}/gormConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion ARCH_INDEPENDENT)
install(FILES "${GORM_PACKAGE_STAGING}/gormConfigVersion.cmake"
              "${CMAKE_CURRENT_LIST_DIR}/GormScanner.cmake"
        DESTINATION ${GORM_PACKAGE_DIR})
install(CODE "
  set(GORM_SKELETON_DIR [==[${GORM_SKELETON_DIR}]==])
  set(GORM_SKELETON_FILES [==[${PROJECT_SOURCE_DIR}/skeleton/gormskel.cc]==]
                          [==[${PROJECT_SOURCE_DIR}/skeleton/gormskel.h]==])
  set(GORM_CONFIG_TEMPLATE [==[${CMAKE_CURRENT_LIST_DIR}/gormConfig.cmake.in]==])
  set(GORM_CONFIG_STAGING [==[${GORM_PACKAGE_STAGING}]==])
  set(GORM_PACKAGE_DIR [==[${GORM_PACKAGE_DIR}]==])
  include([==[${CMAKE_CURRENT_LIST_DIR}/GormConfigInstall.cmake]==])
")

install(FILES "${PROJECT_SOURCE_DIR}/docs/gorm.1" DESTINATION share/man/man1)
