<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>ConnectV</name>
    <message>
        <location filename="../src/utils/connect_v.cpp" line="63"/>
        <source>节点异常 </source>
        <translation>Node error </translation>
    </message>
    <message>
        <location filename="../src/utils/connect_v.cpp" line="84"/>
        <source>引擎启动超时，请重试</source>
        <translation>The engine did not start in time, please try again.</translation>
    </message>
    <message>
        <location filename="../src/utils/connect_v.cpp" line="141"/>
        <source>当前会员类型下暂无可用节点</source>
        <translation>There is no node available under the membership type.</translation>
    </message>
</context>
<context>
    <name>NodeProvider</name>
    <message>
        <location filename="../src/store/node_provider.cpp" line="191"/>
        <source>您当前所在会员组无法使用VIP节点，请升级会员等级。</source>
        <translation>The current node requires VIP to select and use</translation>
    </message>
    <message>
        <location filename="../src/store/node_provider.cpp" line="192"/>
        <source>您当前所在会员组无法使用SVIP节点，请升级会员等级。</source>
        <translation>The current node requires SVIP to select and use</translation>
    </message>
    <message>
        <location filename="../src/store/node_provider.cpp" line="297"/>
        <source>免费</source>
        <translation>Free</translation>
    </message>
</context>
<context>
    <name>PollEvent</name>
    <message>
        <location filename="../src/utils/poll_event.cpp" line="55"/>
        <source>连接被断开（强制断开）</source>
        <translation>Connection was disconnected (forcibly disconnected)</translation>
    </message>
    <message>
        <location filename="../src/utils/poll_event.cpp" line="57"/>
        <source>连接被断开（流量已耗尽）</source>
        <translation>Connection was disconnected (data quota exhausted)</translation>
    </message>
</context>
</TS>
