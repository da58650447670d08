<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Tunvex</name>
    <message>
        <location filename="../src/tunvex/config.cpp" line="191"/>
        <source>无法创建引擎配置目录：%1</source>
        <translation>Cannot create the engine configuration directory: %1</translation>
    </message>
    <message>
        <location filename="../src/tunvex/config.cpp" line="197"/>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <location filename="../src/tunvex/tunvex.cpp" line="64"/>
        <source>引擎的流量读数不是数字</source>
        <translation>The engine&apos;s traffic reading is not a pair of numbers.</translation>
    </message>
    <message>
        <location filename="../src/tunvex/tunvex.cpp" line="72"/>
        <source>引擎的启动状态不是布尔值</source>
        <translation>The engine&apos;s started state is not true or false.</translation>
    </message>
    <message>
        <location filename="../src/sbox/sbox.cpp" line="28"/>
        <source>无法创建日志文件 %1：%2</source>
        <translation>Cannot create the log file %1: %2</translation>
    </message>
</context>
</TS>
