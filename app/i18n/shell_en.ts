<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>TrayManager</name>
    <message>
        <location filename="../src/ui/shell/tray_manager.cpp" line="30" />
        <source>仪表盘</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <location filename="../src/ui/shell/tray_manager.cpp" line="31" />
        <source>断开连接</source>
        <translation>Disonnect</translation>
    </message>
    <message>
        <location filename="../src/ui/shell/tray_manager.cpp" line="31" />
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location filename="../src/ui/shell/tray_manager.cpp" line="34" />
        <source>退出软件</source>
        <translation>Exit</translation>
    </message>
</context>
</TS>